#pragma once

#include "platform/system/key_value_store.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace upshot {
namespace sqlite_detail {
/// Closes a connection; lets the header own SQLite handles without including sqlite3.h.
struct DatabaseCloser {
  void operator()(sqlite3* db) const;
};
/// Finalizes a prepared statement.
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const;
};
using DatabasePtr = std::unique_ptr<sqlite3, DatabaseCloser>;
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
/// Bumps the store's write count: every commit runs it, so every journal of the store holds
/// the page with its identity.
inline constexpr const char* kTouchIdentity = "UPDATE store_identity SET writes = writes + 1";
}  // namespace sqlite_detail

/// The durable store: one SQLite 3 file (the game uses progress.sqlite3 in its data
/// directory). Every value is read into memory at open; every write, or batch of writes, is
/// committed at once as one transaction, so that a kill loses at most the outcome in flight.
/// The journal is WAL with synchronous=NORMAL: a commit is an append that a killed process
/// cannot tear, and no commit waits for the disk (a power cut may take back the last ones).
///
/// The file is the game's own: it carries a random identity, written again with every
/// commit so that a journal left beside it by another store's copy is told apart.
class SqliteStore final : public KeyValueStore {
 public:
  /// Opens or creates the store at `file`, creating its directory. A file that cannot be
  /// opened as this game's store (not a database, failing `integrity_check`, an unknown
  /// format, another program's tables) is damage: it is moved aside to
  /// `<file>.damaged-YYYYMMDD-HHMMSS` with its journal and a fresh store is started. A
  /// journal that is not one, or that belongs to another store, is moved aside alone and
  /// the store opened without it. `message` then says what was done, one line per event.
  /// Returns nullptr, with `message` naming the directory or file, when the directory
  /// cannot be created or written, or the store cannot be read or written (read-only,
  /// locked, disk full). `message` may be null; it is cleared when there is nothing to report.
  static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file, std::string* message);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int GetInt(std::string_view key, int defaultValue) const override;
  /// False when the value could not be written (one error line per new cause): it is kept
  /// in memory as unsaved and written with the next write or SaveUnsaved that succeeds.
  bool SetInt(std::string_view key, int value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  using KeyValueStore::GetString;
  /// As SetInt.
  bool SetString(std::string_view key, std::string_view value) override;
  /// One transaction for the whole batch; on failure the batch is held unsaved and retried with
  /// everything else unsaved, still in one transaction.
  bool Write(const StoreBatch& batch) override;
  /// Held in memory (as unsaved, without an error) until the next commit or CommitSoon.
  void WriteSoon(const StoreBatch& batch) override;
  void SetIntSoon(std::string_view key, int value) override;
  bool CommitSoon() override { return SaveUnsaved(); }
  /// Copies the journal's commits into the file and empties the journal, waiting on the disk.
  /// Commits never do this by themselves, except once the journal holds
  /// kJournalBoundFrames pages: then the next commit does it, so that the journal cannot grow
  /// without end when no quiet moment comes.
  void Checkpoint() override;
  static constexpr int kJournalBoundFrames = 2000;
  bool HasKey(std::string_view key) const override;
  std::vector<std::pair<std::string, StoredValue>> All() const override;

  /// Writes what earlier writes could not; true when nothing is left unsaved.
  bool SaveUnsaved();
  /// The keys whose value in memory is not on disk yet, sorted.
  std::vector<std::string> Unsaved() const;
  /// Whether any value waits to be written: asked every frame, so it lists nothing.
  bool HasUnsaved() const { return !unsaved_.empty(); }
  /// Why the last write failed; empty once a write succeeds.
  const std::string& LastError() const { return lastError_; }
  const std::filesystem::path& File() const { return file_; }
  /// How often the file was found removed or replaced at a write and made again (with
  /// everything held in memory written into it).
  int TimesRemade() const { return remade_; }
  /// The pages the journal holds since the last checkpoint (-1 when not known: just opened).
  int JournalFrames() const { return journalFrames_; }

 private:
  SqliteStore(std::filesystem::path file, sqlite_detail::DatabasePtr db, sqlite_detail::StatementPtr writeInt,
              sqlite_detail::StatementPtr writeText, MemoryStore cache);
  void Hold(std::string_view key, StoredValue value);
  bool Save(std::string_view key, StoredValue value);
  bool WriteUnsaved(std::string* error);
  bool Step(sqlite3_stmt* statement, std::string* error);
  void NoteFileInPlace();
  bool StillInPlace() const;
  bool MakeAgain(std::string* error);
  void WatchJournal();

  std::filesystem::path file_;
  // Declared before the statements so that they are finalized before it closes.
  sqlite_detail::DatabasePtr db_;
  sqlite_detail::StatementPtr writeInt_;
  sqlite_detail::StatementPtr writeText_;
  MemoryStore cache_;
  std::map<std::string, StoredValue, std::less<>> unsaved_;
  std::string lastError_;
  long long commits_ = 0;  ///< commits of play since the store was opened
  /// The kill tests' hook: the process kills itself right after this commit (0: never). Read
  /// from UPSHOT_STORE_KILL_AFTER_COMMIT.
  long long killAfterCommit_ = 0;
  // The file as opened: a data directory or store removed, or replaced, while the game runs
  // is noticed at the next write by another file (or none) standing at the path.
  std::uint64_t device_ = 0;
  std::uint64_t inode_ = 0;
  int remade_ = 0;
  int journalFrames_ = -1;
};

}  // namespace upshot

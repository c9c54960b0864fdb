#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/system/key_value_store.h"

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
}  // namespace sqlite_detail

/// The durable store: one SQLite 3 file (the game uses progress.sqlite3 in its data
/// directory). Every value is read into memory at open; every write is committed to disk
/// at once, as its own transaction, so that a kill loses at most the write in flight.
class SqliteStore final : public KeyValueStore {
 public:
  /// Opens or creates the store at `file`, creating its directory. A damaged file (not a
  /// database, failing its integrity check, unopenable) is moved aside to
  /// `<file>.damaged-YYYYMMDD-HHMMSS` and a fresh store is started; `message` then says so.
  /// Returns nullptr, with `message` naming the directory or file, when the directory
  /// cannot be created or written or the store cannot be opened at all. `message` may be
  /// null; it is cleared when there is nothing to report.
  static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file, std::string* message);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int GetInt(std::string_view key, int defaultValue) const override;
  /// Keeps the value in memory even when the disk write fails (logged), so play goes on.
  void SetInt(std::string_view key, int value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  using KeyValueStore::GetString;
  /// Keeps the value in memory even when the disk write fails (logged), so play goes on.
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  std::vector<std::pair<std::string, StoredValue>> All() const override;

 private:
  SqliteStore(std::filesystem::path file, sqlite_detail::DatabasePtr db,
              sqlite_detail::StatementPtr writeInt, sqlite_detail::StatementPtr writeText,
              MemoryStore cache);
  void Commit(sqlite3_stmt* statement, std::string_view key);

  std::filesystem::path file_;
  // Declared before the statements so that they are finalized before it closes.
  sqlite_detail::DatabasePtr db_;
  sqlite_detail::StatementPtr writeInt_;
  sqlite_detail::StatementPtr writeText_;
  MemoryStore cache_;
};

}  // namespace upshot

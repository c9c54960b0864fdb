#include "platform/system/sqlite_store.h"

#include "platform/common/log.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>

namespace upshot {
namespace sqlite_detail {

void DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close(db); }
void StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

}  // namespace sqlite_detail

namespace {

using sqlite_detail::DatabasePtr;
using sqlite_detail::kTouchIdentity;
using sqlite_detail::StatementPtr;
namespace fs = std::filesystem;

// Told the journal's length after each commit.
int NoteJournalFrames(void* frames, sqlite3* /*db*/, const char* /*name*/, int count) {
  *static_cast<int*>(frames) = count;
  return SQLITE_OK;
}

const void* BytesOf(std::string_view text) { return text.data() != nullptr ? text.data() : ""; }

// SQLite takes a null pointer for SQL NULL, so an empty view must still point somewhere.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text64(statement, index, static_cast<const char*>(BytesOf(text)), text.size(), SQLITE_STATIC,
                      SQLITE_UTF8);
}

}  // namespace

SqliteStore::SqliteStore(fs::path file, DatabasePtr db, StatementPtr writeInt, StatementPtr writeText,
                         MemoryStore cache)
    : file_(std::move(file)),
      db_(std::move(db)),
      writeInt_(std::move(writeInt)),
      writeText_(std::move(writeText)),
      cache_(std::move(cache)) {
  NoteFileInPlace();
  WatchJournal();
  if (const char* kill = std::getenv("UPSHOT_STORE_KILL_AFTER_COMMIT")) {
    killAfterCommit_ = std::strtoll(kill, nullptr, 10);
  }
}

SqliteStore::~SqliteStore() = default;

void SqliteStore::WatchJournal() {
  // Replaces SQLite's own checkpointing hook too, which the pragma has turned off already.
  if (db_) sqlite3_wal_hook(db_.get(), NoteJournalFrames, &journalFrames_);
  journalFrames_ = -1;
}

void SqliteStore::Checkpoint() {
  if (!db_ || journalFrames_ == 0) {
    return;
  }
  // TRUNCATE: the journal's file goes back to nothing, so a long session leaves no large file.
  const int code =
      sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (code == SQLITE_OK) {
    journalFrames_ = 0;
    return;
  }
  // Nothing is lost: the journal holds every commit, and the next quiet moment tries again.
  Log::Info("progress store {}: the journal was not folded in: {}", file_.string(),
            sqlite3_errmsg(db_.get()));
}

void SqliteStore::NoteFileInPlace() {
  struct stat info {};
  if (::stat(file_.c_str(), &info) == 0) {
    device_ = static_cast<std::uint64_t>(info.st_dev);
    inode_ = static_cast<std::uint64_t>(info.st_ino);
  }
}

bool SqliteStore::StillInPlace() const {
  struct stat info {};
  return db_ && ::stat(file_.c_str(), &info) == 0 && static_cast<std::uint64_t>(info.st_dev) == device_ &&
         static_cast<std::uint64_t>(info.st_ino) == inode_;
}

// Writing on into a deleted file would "save" where nobody finds it again: the store is
// opened afresh at its path (directory made, damage moved aside as at start) and every value
// held in memory goes into it with the next commit.
bool SqliteStore::MakeAgain(std::string* error) {
  if (db_) {
    Log::Error(
        "the progress store {} was removed or replaced while the game ran; it is made again and "
        "everything the game holds is written into it",
        file_.string());
    // Closed without folding its journal into the lost file: the journal's name may by now
    // belong to whatever stands at the path.
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    writeInt_.reset();
    writeText_.reset();
    db_.reset();
  }
  std::string message;
  std::unique_ptr<SqliteStore> fresh = Open(file_, &message);
  std::replace(message.begin(), message.end(), '\n', ' ');
  if (!fresh) {
    *error = message;
    return false;
  }
  if (!message.empty()) Log::Warn("{}", message);
  db_ = std::move(fresh->db_);
  writeInt_ = std::move(fresh->writeInt_);
  writeText_ = std::move(fresh->writeText_);
  device_ = fresh->device_;
  inode_ = fresh->inode_;
  WatchJournal();
  for (auto& [key, value] : cache_.All()) unsaved_.try_emplace(key, std::move(value));
  ++remade_;
  return true;
}

int SqliteStore::GetInt(std::string_view key, int defaultValue) const {
  return cache_.GetInt(key, defaultValue);
}

bool SqliteStore::SetInt(std::string_view key, int value) {
  cache_.SetInt(key, value);
  return Save(key, value);
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return cache_.GetString(key, defaultValue);
}

bool SqliteStore::SetString(std::string_view key, std::string_view value) {
  cache_.SetString(key, value);
  return Save(key, std::string(value));
}

bool SqliteStore::Write(const StoreBatch& batch) {
  if (batch.empty()) {
    return SaveUnsaved();
  }
  WriteSoon(batch);
  return SaveUnsaved();
}

void SqliteStore::WriteSoon(const StoreBatch& batch) {
  for (const auto& [key, value] : batch) {
    if (const int* number = std::get_if<int>(&value)) {
      cache_.SetInt(key, *number);
    } else {
      cache_.SetString(key, std::get<std::string>(value));
    }
    Hold(key, value);
  }
}

void SqliteStore::SetIntSoon(std::string_view key, int value) {
  cache_.SetInt(key, value);
  Hold(key, value);
}

bool SqliteStore::HasKey(std::string_view key) const { return cache_.HasKey(key); }

std::vector<std::pair<std::string, StoredValue>> SqliteStore::All() const { return cache_.All(); }

std::vector<std::string> SqliteStore::Unsaved() const {
  std::vector<std::string> keys;
  for (const auto& entry : unsaved_) keys.push_back(entry.first);
  return keys;
}

// The newest value of a key is the one to write: an older unsaved one is simply replaced.
void SqliteStore::Hold(std::string_view key, StoredValue value) {
  const auto found = unsaved_.find(key);
  if (found == unsaved_.end()) {
    unsaved_.emplace(std::string(key), std::move(value));
  } else {
    found->second = std::move(value);
  }
}

bool SqliteStore::Save(std::string_view key, StoredValue value) {
  Hold(key, std::move(value));
  return SaveUnsaved();
}

bool SqliteStore::SaveUnsaved() {
  if (unsaved_.empty()) {
    return true;
  }
  std::string error;
  if ((StillInPlace() || MakeAgain(&error)) && WriteUnsaved(&error)) {
    ++commits_;
    if (commits_ == killAfterCommit_) {
      ::raise(SIGKILL);
    }
    Log::Info("progress store: commit {}", commits_);
    if (journalFrames_ >= kJournalBoundFrames) {
      Checkpoint();
    }
    for (const auto& [key, value] : unsaved_) {
      // After the commit: a line here means the value is on disk (the kill test reads them).
      if (const int* number = std::get_if<int>(&value))
        Log::Info("progress store: saved {}={}", key, *number);
      else
        Log::Info("progress store: saved {}", key);
    }
    if (!lastError_.empty()) {
      Log::Warn("progress store {}: saved again", file_.string());
    }
    unsaved_.clear();
    lastError_.clear();
    return true;
  }
  // One line per cause: a full disk fails every write until room is made.
  if (error != lastError_) {
    Log::Error("cannot save progress to {}: {}; {} kept in memory and saved once the store takes it",
               file_.string(), error, fmt::join(Unsaved(), ", "));
  }
  lastError_ = error;
  return false;
}

bool SqliteStore::Step(sqlite3_stmt* statement, std::string* error) {
  const int code = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (code != SQLITE_DONE) {
    *error = sqlite3_errmsg(db_.get());
    return false;
  }
  return true;
}

// All unsaved values and the identity's bump go in one transaction: either all are on disk
// or none, and the journal always carries the identity.
bool SqliteStore::WriteUnsaved(std::string* error) {
  sqlite3* db = db_.get();
  bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    *error = sqlite3_errmsg(db);
    return false;
  }
  for (auto entry = unsaved_.begin(); ok && entry != unsaved_.end(); ++entry) {
    const std::string& key = entry->first;
    if (const int* number = std::get_if<int>(&entry->second)) {
      BindText(writeInt_.get(), 1, key);
      sqlite3_bind_int(writeInt_.get(), 2, *number);
      ok = Step(writeInt_.get(), error);
    } else {
      BindText(writeText_.get(), 1, key);
      BindText(writeText_.get(), 2, std::get<std::string>(entry->second));
      ok = Step(writeText_.get(), error);
    }
  }
  if (ok && (sqlite3_exec(db, kTouchIdentity, nullptr, nullptr, nullptr) != SQLITE_OK ||
             sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)) {
    *error = sqlite3_errmsg(db);
    ok = false;
  }
  if (!ok) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return ok;
}

}  // namespace upshot

// Opening the progress store: the file looked at before SQLite opens it, the schema and the
// store's identity checked against its journal, the integrity check, the journal's settings,
// and what is moved aside when the file or its journal is not this store's.

#include "platform/common/log.h"
#include "platform/system/file_aside.h"
#include "platform/system/sqlite_store.h"
#include "platform/system/store_files.h"

#include <climits>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <system_error>

namespace upshot {
namespace {

using sqlite_detail::DatabasePtr;
using sqlite_detail::StatementPtr;
namespace fs = std::filesystem;

constexpr const char* kCreateTable =
    "CREATE TABLE progress ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " int_value INTEGER,"
    " text_value TEXT,"
    " CHECK ((int_value IS NULL) <> (text_value IS NULL)))";
// `writes` is bumped by every commit, so that every journal of this store holds the page
// with its identity: a journal from a copy of another store then brings the other's.
constexpr const char* kCreateIdentity =
    "CREATE TABLE store_identity (id TEXT NOT NULL, writes INTEGER NOT NULL)";
using sqlite_detail::kTouchIdentity;
constexpr const char* kSelectIdentity = "SELECT id FROM store_identity";
constexpr const char* kSchemaVersion = "PRAGMA user_version = 2";
constexpr const char* kSelectSchema = "SELECT type, name, sql FROM sqlite_master";
constexpr const char* kSelectAll = "SELECT key, int_value, text_value FROM progress";
constexpr const char* kWriteInt =
    "INSERT OR REPLACE INTO progress (key, int_value, text_value) VALUES (?1, ?2, NULL)";
constexpr const char* kWriteText =
    "INSERT OR REPLACE INTO progress (key, int_value, text_value) VALUES (?1, NULL, ?2)";
// Only one game runs per data directory, so a lock is some other program (a backup, a
// browser of the file); wait a little for it, never long enough to freeze play.
constexpr int kBusyTimeoutMs = 250;
// A WAL file starts with a 32-byte header: a journal no longer than that holds no commit.
constexpr std::size_t kWalHeaderBytes = 32;

enum class Outcome { kOk, kDamaged, kForeignJournal, kFailed };

struct Attempt {
  Outcome outcome = Outcome::kOk;
  std::string reason;
  DatabasePtr db;
  StatementPtr writeInt;
  StatementPtr writeText;
  MemoryStore cache;
};

// A state of the machine (locked, I/O, full, read-only, permissions) is not the file's
// fault, and moving the file aside would not help; everything else means the file cannot
// be opened as a store, which is damage.
Outcome Classify(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_NOLFS:
      return Outcome::kFailed;
    default:
      return Outcome::kDamaged;
  }
}

Attempt Fail(Outcome outcome, std::string reason) {
  Attempt attempt;
  attempt.outcome = outcome;
  attempt.reason = std::move(reason);
  return attempt;
}

Attempt FailFrom(sqlite3* db, int code, std::string_view doing) {
  return Fail(Classify(code), fmt::format("{}: {}", doing, sqlite3_errmsg(db)));
}

StatementPtr Prepare(sqlite3* db, const char* sql, int* code) {
  sqlite3_stmt* raw = nullptr;
  *code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  return StatementPtr(raw);
}

std::string ColumnText(sqlite3_stmt* row, int column) {
  const auto* text = static_cast<const char*>(sqlite3_column_blob(row, column));
  return {text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, column))};
}

// Runs a statement that yields at most one row and hands back its first column as text.
int QueryText(sqlite3* db, const char* sql, std::string* first) {
  int code = SQLITE_OK;
  const StatementPtr statement = Prepare(db, sql, &code);
  if (code != SQLITE_OK) {
    return code;
  }
  code = sqlite3_step(statement.get());
  if (code == SQLITE_ROW) {
    *first = ColumnText(statement.get(), 0);
    return SQLITE_OK;
  }
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

// The full check, not quick_check: the store is small, and quick_check misses an index
// entry pointing at the wrong row, which the next write turns into a lost key.
std::optional<Attempt> CheckIntegrity(sqlite3* db) {
  std::string verdict;
  const int code = QueryText(db, "PRAGMA integrity_check(1)", &verdict);
  if (code != SQLITE_OK) {
    return Fail(Classify(code), fmt::format("cannot be read: {}", sqlite3_errmsg(db)));
  }
  if (verdict != "ok") {
    return Fail(Outcome::kDamaged, fmt::format("fails its integrity check: {}", verdict));
  }
  return std::nullopt;
}

std::optional<Attempt> Configure(sqlite3* db) {
  std::string mode;
  int code = QueryText(db, "PRAGMA journal_mode = WAL", &mode);
  if (code != SQLITE_OK) {
    return FailFrom(db, code, "cannot set the journal");
  }
  if (mode != "wal") {
    Log::Warn("progress store: journal mode is '{}', not WAL", mode);
  }
  // NORMAL: a WAL commit is an append without fsync, so a write during play never waits for
  // the disk. A killed process keeps every commit; a power cut may take back the last few,
  // never leaving half of one.
  code = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    return FailFrom(db, code, "cannot set synchronous writes");
  }
  // A checkpoint waits on the disk (it flushes the journal and the file): SQLite's own one
  // would run inside whichever commit of play crosses its mark. The game checkpoints at its
  // quiet moments instead (SqliteStore::Checkpoint).
  code = sqlite3_exec(db, "PRAGMA wal_autocheckpoint = 0", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    return FailFrom(db, code, "cannot set the journal's checkpoints");
  }
  return std::nullopt;
}

std::string NewIdentity() {
  std::random_device random;
  return fmt::format("{:08x}{:08x}{:08x}{:08x}", random(), random(), random(), random());
}

// What the schema holds: only the game's own tables are accepted, so that another
// program's database is never written into.
struct Schema {
  bool hasProgress = false;
  bool hasIdentity = false;
};

std::optional<Attempt> ReadSchema(sqlite3* db, Schema* schema) {
  int code = SQLITE_OK;
  const StatementPtr select = Prepare(db, kSelectSchema, &code);
  if (code != SQLITE_OK) {
    return FailFrom(db, code, "cannot read the schema");
  }
  while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
    const std::string type = ColumnText(select.get(), 0);
    const std::string name = ColumnText(select.get(), 1);
    const std::string sql = ColumnText(select.get(), 2);
    if (type == "table" && name == "progress" && sql == kCreateTable) {
      schema->hasProgress = true;
    } else if (type == "table" && name == "store_identity" && sql == kCreateIdentity) {
      schema->hasIdentity = true;
    } else if (!(type == "index" && name == "sqlite_autoindex_progress_1")) {
      return Fail(Outcome::kDamaged,
                  fmt::format("is not this game's store: it holds the {} '{}'", type, name));
    }
  }
  if (code != SQLITE_DONE) {
    return FailFrom(db, code, "cannot read the schema");
  }
  if (schema->hasIdentity && !schema->hasProgress) {
    return Fail(Outcome::kDamaged, "has lost its progress table");
  }
  return std::nullopt;
}

// Creates what is missing, so a store of an earlier version gains its identity; true when
// an identity was created.
std::optional<Attempt> CreateMissing(sqlite3* db, const Schema& schema, bool* created) {
  *created = false;
  if (schema.hasProgress && schema.hasIdentity) {
    return std::nullopt;
  }
  std::string script = "BEGIN IMMEDIATE;";
  if (!schema.hasProgress) {
    script += std::string(kCreateTable) + ";";
  }
  script += fmt::format("{}; INSERT INTO store_identity (id, writes) VALUES ('{}', 0); {}; COMMIT;",
                        kCreateIdentity, NewIdentity(), kSchemaVersion);
  const int code = sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return FailFrom(db, code, "cannot be written");
  }
  *created = true;
  return std::nullopt;
}

std::optional<std::string> ReadIdentity(sqlite3* db) {
  int code = SQLITE_OK;
  const StatementPtr select = Prepare(db, kSelectIdentity, &code);
  if (code != SQLITE_OK || sqlite3_step(select.get()) != SQLITE_ROW) {
    return std::nullopt;
  }
  std::string id = ColumnText(select.get(), 0);
  if (sqlite3_step(select.get()) != SQLITE_DONE) {
    return std::nullopt;  // Two identities: not a store this game wrote.
  }
  return id;
}

std::uint64_t FileSize(const fs::path& file) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  return ec ? 0 : size;
}

// The identity the main file holds by itself. Opened as immutable, SQLite reads only the
// pages the query needs and never looks at the journal beside the file.
std::optional<std::string> MainFileIdentity(const fs::path& file) {
  sqlite3* raw = nullptr;
  const std::string uri = FileUri(file) + "?immutable=1";
  const int code = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  const DatabasePtr db(raw);
  if (code != SQLITE_OK) {
    return std::nullopt;
  }
  return ReadIdentity(raw);
}

fs::path JournalOf(const fs::path& file) { return WithSuffix(file, "-wal"); }

void LoadRow(sqlite3_stmt* row, MemoryStore& cache) {
  const std::string key = ColumnText(row, 0);
  if (sqlite3_column_type(row, 1) != SQLITE_NULL) {
    const sqlite3_int64 value = sqlite3_column_int64(row, 1);
    if (value < INT_MIN || value > INT_MAX) {
      Log::Warn("progress store: skipping '{}', {} is not a 32-bit integer", key, value);
      return;
    }
    cache.SetInt(key, static_cast<int>(value));
    return;
  }
  cache.SetString(key, ColumnText(row, 2));
}

std::optional<Attempt> LoadAllRows(sqlite3* db, MemoryStore& cache) {
  int code = SQLITE_OK;
  const StatementPtr select = Prepare(db, kSelectAll, &code);
  if (code != SQLITE_OK) {
    return FailFrom(db, code, "cannot read the progress table");
  }
  while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
    LoadRow(select.get(), cache);
  }
  if (code != SQLITE_DONE) {
    return FailFrom(db, code, "cannot be read");
  }
  return std::nullopt;
}

bool CommitEmpty(sqlite3* db, std::string* error) {
  const std::string script = fmt::format("BEGIN IMMEDIATE; {}; COMMIT;", kTouchIdentity);
  if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) {
    return true;
  }
  *error = sqlite3_errmsg(db);
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

// Everything after the file is open and its journal applied.
std::optional<Attempt> Adopt(sqlite3* db, const std::optional<std::string>& mainIdentity, Attempt& attempt) {
  Schema schema;
  if (auto failed = ReadSchema(db, &schema)) {
    return failed;
  }
  const std::optional<std::string> identity = ReadIdentity(db);
  if (mainIdentity && identity != mainIdentity) {
    return Fail(Outcome::kForeignJournal, "its journal belongs to another store");
  }
  if (schema.hasIdentity && !identity) {
    return Fail(Outcome::kDamaged, "has no single identity");
  }
  if (auto failed = CheckIntegrity(db)) {
    return failed;
  }
  if (sqlite3_db_readonly(db, "main") == 1) {
    return Fail(Outcome::kFailed, "cannot be written: the file is read-only");
  }
  if (auto failed = Configure(db)) {
    return failed;
  }
  bool created = false;
  if (auto failed = CreateMissing(db, schema, &created)) {
    return failed;
  }
  std::string error;
  // A store that takes no write is refused at start, before anything is played on it.
  if (!CommitEmpty(db, &error)) {
    return Fail(Outcome::kFailed, fmt::format("cannot be written: {}", error));
  }
  if (created || !mainIdentity) {
    // The main file alone must carry the identity for the journal check of the next open.
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  }
  return LoadAllRows(db, attempt.cache);
}

Attempt TryOpen(const fs::path& file) {
  const StoreFileLook look = LookAtStoreFile(file);
  if (look.verdict == StoreFileLook::Verdict::kDamaged) {
    return Fail(Outcome::kDamaged, look.problem);
  }
  // Another user's file, or one the player took the read permission from: not damage.
  if (look.verdict == StoreFileLook::Verdict::kUnreadable) {
    return Fail(Outcome::kFailed, look.problem);
  }
  const std::optional<std::string> mainIdentity = MainFileIdentity(file);
  const bool hasJournal = FileSize(JournalOf(file)) > kWalHeaderBytes;
  sqlite3* raw = nullptr;
  const int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  DatabasePtr db(raw);  // Even a failed open hands back a handle that must be closed.
  if (code != SQLITE_OK) {
    return Fail(Classify(code),
                fmt::format("cannot be opened: {}", raw != nullptr ? sqlite3_errmsg(raw) : "out of memory"));
  }
  // Until the journal is known to be this store's, closing must not fold it into the file.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  Attempt attempt;
  if (auto failed = Adopt(raw, mainIdentity, attempt)) {
    // The file by itself is a sound store of ours: the journal is what does not fit.
    if (failed->outcome == Outcome::kDamaged && hasJournal && mainIdentity) {
      failed->outcome = Outcome::kForeignJournal;
    }
    return std::move(*failed);
  }
  int prepared = SQLITE_OK;
  attempt.writeInt = Prepare(raw, kWriteInt, &prepared);
  if (prepared == SQLITE_OK) {
    attempt.writeText = Prepare(raw, kWriteText, &prepared);
  }
  if (prepared != SQLITE_OK) {
    return FailFrom(raw, prepared, "cannot prepare its writes");
  }
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  attempt.db = std::move(db);
  return attempt;
}

// Creating a file is the one test that holds for every user, root included; permission
// bits alone would say yes to root on a read-only mount.
bool ProbeWritable(const fs::path& directory, std::string* error) {
  const fs::path probe = directory / fmt::format(".write-probe-{}", ::getpid());
  std::FILE* handle = std::fopen(probe.c_str(), "w");
  if (handle == nullptr) {
    *error = std::error_code(errno, std::generic_category()).message();
    return false;
  }
  std::fclose(handle);
  std::error_code ignored;
  fs::remove(probe, ignored);
  return true;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const fs::path& file, std::string* message) {
  std::string ignored;
  std::string& report = message != nullptr ? *message : ignored;
  report.clear();
  const fs::path directory = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  std::error_code ec;
  fs::create_directories(directory, ec);
  std::string why;
  if (ec) {
    report = fmt::format("cannot create the data directory {}: {}", directory.string(), ec.message());
    return nullptr;
  }
  if (!ProbeWritable(directory, &why)) {
    report = fmt::format("cannot write to the data directory {}: {}", directory.string(), why);
    return nullptr;
  }
  std::vector<std::string> notes;
  auto finish = [&](std::string last) {
    if (!last.empty()) notes.push_back(std::move(last));
    report = fmt::format("{}", fmt::join(notes, "\n"));
  };
  if (LookAtStoreFile(file).verdict != StoreFileLook::Verdict::kDamaged &&
      !KeepOddCompanionsAside(file, notes)) {
    finish("");
    return nullptr;
  }
  Attempt attempt = TryOpen(file);
  if (attempt.outcome == Outcome::kForeignJournal) {
    const std::optional<fs::path> aside = MoveAside(file, {"-wal", "-shm"}, &why);
    if (!aside) {
      finish(
          fmt::format("the journal beside the progress store {} does not fit it ({}) and cannot "
                      "be moved aside ({})",
                      file.string(), attempt.reason, why));
      return nullptr;
    }
    notes.push_back(
        fmt::format("the journal beside the progress store {} does not fit it ({}); it "
                    "was moved to {}-wal and the store was opened without it",
                    file.string(), attempt.reason, aside->string()));
    attempt = TryOpen(file);
  }
  if (attempt.outcome == Outcome::kDamaged || attempt.outcome == Outcome::kForeignJournal) {
    const std::optional<fs::path> aside = MoveAside(file, {"", "-wal", "-shm"}, &why);
    if (!aside) {
      finish(fmt::format("the progress store {} is damaged ({}) and cannot be moved aside ({})",
                         file.string(), attempt.reason, why));
      return nullptr;
    }
    notes.push_back(
        fmt::format("the progress store {} is damaged ({}); it was moved to {} and a fresh store was started",
                    file.string(), attempt.reason, aside->string()));
    attempt = TryOpen(file);
  }
  if (attempt.outcome != Outcome::kOk) {
    finish(fmt::format("cannot open the progress store {} ({})", file.string(), attempt.reason));
    return nullptr;
  }
  finish("");
  return std::unique_ptr<SqliteStore>(
      new SqliteStore(file, std::move(attempt.db), std::move(attempt.writeInt), std::move(attempt.writeText),
                      std::move(attempt.cache)));
}

}  // namespace upshot

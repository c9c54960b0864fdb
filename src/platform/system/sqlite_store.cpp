#include "platform/system/sqlite_store.h"

#include <fmt/format.h>
#include "platform/common/log.h"
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <optional>
#include <system_error>

namespace upshot {
namespace sqlite_detail {

void DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close(db); }
void StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

}  // namespace sqlite_detail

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
constexpr const char* kSchemaVersion = "PRAGMA user_version = 1";
constexpr const char* kHasTable =
    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'progress'";
constexpr const char* kSelectAll = "SELECT key, int_value, text_value FROM progress";
constexpr const char* kWriteInt =
    "INSERT OR REPLACE INTO progress (key, int_value, text_value) VALUES (?1, ?2, NULL)";
constexpr const char* kWriteText =
    "INSERT OR REPLACE INTO progress (key, int_value, text_value) VALUES (?1, NULL, ?2)";
// Long enough to ride out a checkpoint by another copy of the game, short enough not to
// freeze a frame noticeably more than once.
constexpr int kBusyTimeoutMs = 2000;
// Past this many same-second damaged copies something else is wrong; give up.
constexpr int kMaxAsideSuffix = 1000;

enum class Outcome { kOk, kDamaged, kFailed };

struct Attempt {
  Outcome outcome = Outcome::kOk;
  std::string reason;
  DatabasePtr db;
  StatementPtr writeInt;
  StatementPtr writeText;
  MemoryStore cache;
};

// Corruption means the file is not ours to trust; anything else (locked, I/O, full,
// read-only) is a state of the machine, and moving the file aside would not help.
Outcome Classify(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Outcome::kDamaged
                                                               : Outcome::kFailed;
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

// Runs a statement that yields at most one row and hands back its first column as text.
int QueryText(sqlite3* db, const char* sql, std::string* first) {
  int code = SQLITE_OK;
  const StatementPtr statement = Prepare(db, sql, &code);
  if (code != SQLITE_OK) {
    return code;
  }
  code = sqlite3_step(statement.get());
  if (code == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(statement.get(), 0);
    *first = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    return SQLITE_OK;
  }
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

std::optional<Attempt> CheckIntegrity(sqlite3* db) {
  std::string verdict;
  const int code = QueryText(db, "PRAGMA quick_check", &verdict);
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
  // FULL makes each commit durable across a power cut, not only a killed process.
  code = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    return FailFrom(db, code, "cannot set synchronous writes");
  }
  std::string tables;
  code = QueryText(db, kHasTable, &tables);
  if (code != SQLITE_OK) {
    return FailFrom(db, code, "cannot read the schema");
  }
  if (tables == "0") {
    code = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) {
      code = sqlite3_exec(db, kSchemaVersion, nullptr, nullptr, nullptr);
    }
    if (code != SQLITE_OK) {
      return FailFrom(db, code, "cannot create the progress table");
    }
  }
  return std::nullopt;
}

void LoadRow(sqlite3_stmt* row, MemoryStore& cache) {
  const auto* key = static_cast<const char*>(sqlite3_column_blob(row, 0));
  const std::string_view keyText(key != nullptr ? key : "",
                                 static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
  if (sqlite3_column_type(row, 1) != SQLITE_NULL) {
    const sqlite3_int64 value = sqlite3_column_int64(row, 1);
    if (value < INT_MIN || value > INT_MAX) {
      Log::Warn("progress store: skipping '{}', {} is not a 32-bit integer", keyText, value);
      return;
    }
    cache.SetInt(keyText, static_cast<int>(value));
    return;
  }
  const auto* text = static_cast<const char*>(sqlite3_column_blob(row, 2));
  cache.SetString(keyText,
                  std::string_view(text != nullptr ? text : "",
                                   static_cast<std::size_t>(sqlite3_column_bytes(row, 2))));
}

std::optional<Attempt> LoadAll(sqlite3* db, MemoryStore& cache) {
  int code = SQLITE_OK;
  const StatementPtr select = Prepare(db, kSelectAll, &code);
  if (code != SQLITE_OK) {
    // A table of that name with other columns: some other program's database.
    return Fail(code == SQLITE_ERROR ? Outcome::kDamaged : Classify(code),
                fmt::format("does not hold a progress table: {}", sqlite3_errmsg(db)));
  }
  while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
    LoadRow(select.get(), cache);
  }
  if (code != SQLITE_DONE) {
    return FailFrom(db, code, "cannot be read");
  }
  return std::nullopt;
}

// Judged before SQLite opens the file: SQLite would take a stray -wal beside a foreign
// file for its own journal and reset it, destroying what we mean to keep.
bool LooksLikeDatabase(const fs::path& file) {
  constexpr std::string_view kMagic("SQLite format 3\0", 16);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) == 0 || ec) {
    return true;  // Absent, empty or special: let SQLite create it or say what is wrong.
  }
  std::ifstream in(file, std::ios::binary);
  std::string header(kMagic.size(), '\0');
  in.read(header.data(), static_cast<std::streamsize>(header.size()));
  return in.gcount() == static_cast<std::streamsize>(kMagic.size()) && header == kMagic;
}

Attempt TryOpen(const fs::path& file) {
  if (!LooksLikeDatabase(file)) {
    return Fail(Outcome::kDamaged, "is not a database");
  }
  sqlite3* raw = nullptr;
  const int code =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  DatabasePtr db(raw);  // Even a failed open hands back a handle that must be closed.
  if (code != SQLITE_OK) {
    return Fail(Outcome::kDamaged,
                fmt::format("cannot be opened: {}",
                            raw != nullptr ? sqlite3_errmsg(raw) : "out of memory"));
  }
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  Attempt attempt;
  if (auto failed = CheckIntegrity(raw)) {
    return std::move(*failed);
  }
  if (auto failed = Configure(raw)) {
    return std::move(*failed);
  }
  if (auto failed = LoadAll(raw, attempt.cache)) {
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
  attempt.db = std::move(db);
  return attempt;
}

std::string LocalStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) {
    return "00000000-000000";
  }
  std::array<char, 32> stamp{};
  const std::size_t length = std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &local);
  return {stamp.data(), length};
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path out = file;
  out += std::string(suffix);
  return out;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// The companions keep SQLite's own naming beside the new name, so that renaming the
// damaged copy back brings its journal with it.
std::optional<fs::path> FreeAsideName(const fs::path& file) {
  const fs::path base = WithSuffix(file, ".damaged-" + LocalStamp());
  for (int n = 0; n < kMaxAsideSuffix; ++n) {
    const fs::path candidate = n == 0 ? base : WithSuffix(base, fmt::format("-{}", n));
    if (!Exists(candidate) && !Exists(WithSuffix(candidate, "-wal")) &&
        !Exists(WithSuffix(candidate, "-shm"))) {
      return candidate;
    }
  }
  return std::nullopt;
}

std::optional<fs::path> MoveAside(const fs::path& file, std::string* error) {
  const std::optional<fs::path> aside = FreeAsideName(file);
  if (!aside) {
    *error = "no free name to move it to";
    return std::nullopt;
  }
  for (const char* companion : {"", "-wal", "-shm"}) {
    const fs::path from = WithSuffix(file, companion);
    if (!Exists(from)) {
      continue;
    }
    std::error_code ec;
    fs::rename(from, WithSuffix(*aside, companion), ec);
    if (ec) {
      *error = fmt::format("cannot rename {}: {}", from.string(), ec.message());
      return std::nullopt;
    }
  }
  return aside;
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

const void* BytesOf(std::string_view text) { return text.data() != nullptr ? text.data() : ""; }

// SQLite takes a null pointer for SQL NULL, so an empty view must still point somewhere.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text64(statement, index, static_cast<const char*>(BytesOf(text)), text.size(),
                      SQLITE_STATIC, SQLITE_UTF8);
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
    report =
        fmt::format("cannot create the data directory {}: {}", directory.string(), ec.message());
    return nullptr;
  }
  if (!ProbeWritable(directory, &why)) {
    report = fmt::format("cannot write to the data directory {}: {}", directory.string(), why);
    return nullptr;
  }
  Attempt attempt = TryOpen(file);
  if (attempt.outcome == Outcome::kDamaged) {
    const std::optional<fs::path> aside = MoveAside(file, &why);
    if (!aside) {
      report = fmt::format("the progress store {} is damaged ({}) and cannot be moved aside ({})",
                           file.string(), attempt.reason, why);
      return nullptr;
    }
    report = fmt::format(
        "the progress store {} is damaged ({}); it was moved to {} and a fresh store was started",
        file.string(), attempt.reason, aside->string());
    attempt = TryOpen(file);
  }
  if (attempt.outcome != Outcome::kOk) {
    report = fmt::format("cannot open the progress store {} ({})", file.string(), attempt.reason);
    return nullptr;
  }
  return std::unique_ptr<SqliteStore>(
      new SqliteStore(file, std::move(attempt.db), std::move(attempt.writeInt),
                      std::move(attempt.writeText), std::move(attempt.cache)));
}

SqliteStore::SqliteStore(fs::path file, DatabasePtr db, StatementPtr writeInt,
                         StatementPtr writeText, MemoryStore cache)
    : file_(std::move(file)),
      db_(std::move(db)),
      writeInt_(std::move(writeInt)),
      writeText_(std::move(writeText)),
      cache_(std::move(cache)) {}

SqliteStore::~SqliteStore() = default;

int SqliteStore::GetInt(std::string_view key, int defaultValue) const {
  return cache_.GetInt(key, defaultValue);
}

void SqliteStore::SetInt(std::string_view key, int value) {
  cache_.SetInt(key, value);
  BindText(writeInt_.get(), 1, key);
  sqlite3_bind_int(writeInt_.get(), 2, value);
  Commit(writeInt_.get(), key);
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return cache_.GetString(key, defaultValue);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
  cache_.SetString(key, value);
  BindText(writeText_.get(), 1, key);
  BindText(writeText_.get(), 2, value);
  Commit(writeText_.get(), key);
}

bool SqliteStore::HasKey(std::string_view key) const { return cache_.HasKey(key); }

std::vector<std::pair<std::string, StoredValue>> SqliteStore::All() const { return cache_.All(); }

// Outside a transaction each statement commits by itself: one write, one transaction.
void SqliteStore::Commit(sqlite3_stmt* statement, std::string_view key) {
  const int code = sqlite3_step(statement);
  if (code != SQLITE_DONE) {
    Log::Error("progress store {}: cannot save '{}' ({}); it is kept for this session only",
                  file_.string(), key, sqlite3_errmsg(db_.get()));
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
}

}  // namespace upshot

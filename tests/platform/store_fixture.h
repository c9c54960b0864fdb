#pragma once
// The rig the store tests share: a fresh directory per test, the store's file in it, its
// moved-aside copies, and raw reads, writes and SQL on the file as another program would.

#include "platform/common/log.h"
#include "platform/system/key_value_store.h"
#include "platform/system/sqlite_store.h"

#include <climits>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace upshot::store_fixture {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, StoredValue>>;

// A fresh directory per test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::random_device seed;
    path_ = fs::temp_directory_path() / ("upshot-store-" + std::to_string(seed()));
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

inline std::unique_ptr<SqliteStore> OpenOrFail(const fs::path& file) {
  std::string message;
  auto store = SqliteStore::Open(file, &message);
  EXPECT_NE(store, nullptr) << message;
  EXPECT_EQ(message, "");
  return store;
}

// Runs SQL on a file directly, as another program would.
inline void Sql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

class SqliteStoreTest : public ::testing::Test {
 protected:
  fs::path File() const { return dir_.path() / "progress.sqlite3"; }
  // The moved-aside copies of the store, in name order.
  std::vector<fs::path> DamagedCopies() const {
    static const std::regex name(R"(progress\.sqlite3\.damaged-\d{8}-\d{6}(-\d+)?)");
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      if (std::regex_match(entry.path().filename().string(), name)) {
        found.push_back(entry.path());
      }
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  TempDir dir_;
};

/// A store of the game's progress with `extraKeys` more keys, written and closed.
inline void WriteProgress(const fs::path& file, int mapLevel, int coins, int extraKeys) {
  std::string message;
  auto store = SqliteStore::Open(file, &message);
  ASSERT_NE(store, nullptr) << message;
  store->SetInt("MapLevel", mapLevel);
  store->SetInt("TotalCoin", coins);
  for (int i = 0; i < extraKeys; ++i) store->SetString(fmt::format("Key{:03}", i), "v");
}

}  // namespace upshot::store_fixture

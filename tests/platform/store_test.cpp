#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "platform/system/key_value_store.h"
#include "platform/system/sqlite_store.h"

namespace upshot {
namespace {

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

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::unique_ptr<SqliteStore> OpenOrFail(const fs::path& file) {
  std::string message;
  auto store = SqliteStore::Open(file, &message);
  EXPECT_NE(store, nullptr) << message;
  EXPECT_EQ(message, "");
  return store;
}

struct MemoryKind {
  static std::unique_ptr<KeyValueStore> Make(const fs::path&) {
    return std::make_unique<MemoryStore>();
  }
};
struct SqliteKind {
  static std::unique_ptr<KeyValueStore> Make(const fs::path& dir) {
    return OpenOrFail(dir / "progress.sqlite3");
  }
};

template <class Kind>
class StoreContract : public ::testing::Test {
 protected:
  TempDir dir_;
  std::unique_ptr<KeyValueStore> store_ = Kind::Make(dir_.path());
};
using StoreKinds = ::testing::Types<MemoryKind, SqliteKind>;
TYPED_TEST_SUITE(StoreContract, StoreKinds);

TYPED_TEST(StoreContract, AbsentKeysGiveTheDefaults) {
  KeyValueStore& store = *this->store_;
  EXPECT_EQ(store.GetInt("MapLevel", 1), 1);
  EXPECT_EQ(store.GetString("LastTime", "01/01/2021"), "01/01/2021");
  EXPECT_EQ(store.GetString("LanguageType"), "");
  EXPECT_FALSE(store.HasKey("MapLevel"));
  EXPECT_TRUE(store.All().empty());
}

TYPED_TEST(StoreContract, IntegersAndTextsAreKeptApart) {
  KeyValueStore& store = *this->store_;
  store.SetInt("Coin", 7);
  EXPECT_TRUE(store.HasKey("Coin"));
  EXPECT_EQ(store.GetString("Coin", "none"), "none");

  store.SetString("Coin", "7");  // One value per key: the text replaces the integer.
  EXPECT_EQ(store.GetInt("Coin", -1), -1);
  EXPECT_EQ(store.GetString("Coin"), "7");

  store.SetInt("Coin", 8);
  EXPECT_EQ(store.GetString("Coin", "none"), "none");
  EXPECT_EQ(store.All(), (Entries{{"Coin", 8}}));
}

TYPED_TEST(StoreContract, ValuesComeBackExactly) {
  KeyValueStore& store = *this->store_;
  const std::vector<std::pair<std::string, int>> ints = {
      {"Min", INT_MIN}, {"Max", INT_MAX}, {"Zero", 0}, {"", -5}};
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"Empty", ""},
      {"TaskList12/18/2023", "0|1|0|0|0"},
      {"Chinese", "12月18日"},
      {"Nul", std::string("a\0b", 3)},
      {"it's'; DROP TABLE progress; --", "'); DELETE FROM progress; --"}};
  for (const auto& [key, value] : ints) {
    store.SetInt(key, value);
  }
  for (const auto& [key, value] : texts) {
    store.SetString(key, value);
  }
  store.SetString("Unset", std::string_view{});  // A null view is still the empty text.
  for (const auto& [key, value] : ints) {
    EXPECT_EQ(store.GetInt(key, 42), value) << key;
  }
  for (const auto& [key, value] : texts) {
    EXPECT_EQ(store.GetString(key, "default"), value) << key;
  }
  EXPECT_TRUE(store.HasKey("Unset"));
  EXPECT_EQ(store.GetString("Unset", "default"), "");
}

TYPED_TEST(StoreContract, AllIsSortedByKey) {
  KeyValueStore& store = *this->store_;
  store.SetInt("b", 2);
  store.SetString("a", "one");
  store.SetInt("C", 3);
  EXPECT_EQ(store.All(), (Entries{{"C", 3}, {"a", std::string("one")}, {"b", 2}}));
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

TEST_F(SqliteStoreTest, ValuesSurviveReopening) {
  Entries written;
  {
    auto store = OpenOrFail(File());
    store->SetInt("MapLevel", 3);
    store->SetString("MapLevel", "replaced");
    store->SetInt("TotalCoin", 1500);
    store->SetString("LastTime", "12/18/2023");
    written = store->All();
  }
  auto reopened = OpenOrFail(File());
  EXPECT_EQ(reopened->All(), written);
  EXPECT_EQ(reopened->GetString("MapLevel"), "replaced");
  EXPECT_EQ(reopened->GetInt("TotalCoin", 0), 1500);
}

TEST_F(SqliteStoreTest, EachWriteIsCommittedAtOnce) {
  // A second connection sees only committed data: nothing may wait for a flush or a close.
  auto writer = OpenOrFail(File());
  writer->SetInt("TotalCoin", 10);
  EXPECT_EQ(OpenOrFail(File())->GetInt("TotalCoin", 0), 10);
  writer->SetString("TotalCoin", "ten");
  EXPECT_EQ(OpenOrFail(File())->GetString("TotalCoin"), "ten");
}

TEST_F(SqliteStoreTest, GarbageFileIsMovedAsideAndAFreshStoreStarts) {
  const std::string garbage(3000, 'x');
  WriteBytes(File(), garbage);
  WriteBytes(fs::path(File()) += "-wal", "journal bytes");

  std::string message;
  auto store = SqliteStore::Open(File(), &message);
  ASSERT_NE(store, nullptr) << message;
  const std::vector<fs::path> copies = DamagedCopies();
  ASSERT_EQ(copies.size(), 1U);
  EXPECT_NE(message.find(copies[0].string()), std::string::npos) << message;
  EXPECT_EQ(ReadBytes(copies[0]), garbage);
  EXPECT_EQ(ReadBytes(fs::path(copies[0]) += "-wal"), "journal bytes");

  EXPECT_TRUE(store->All().empty());
  store->SetInt("MapLevel", 2);
  store.reset();
  EXPECT_EQ(OpenOrFail(File())->GetInt("MapLevel", 1), 2);
}

TEST_F(SqliteStoreTest, AnEarlierDamagedCopyIsNeverOverwritten) {
  for (const std::string& garbage : {std::string(1000, 'a'), std::string(1000, 'b')}) {
    WriteBytes(File(), garbage);
    std::string message;
    ASSERT_NE(SqliteStore::Open(File(), &message), nullptr) << message;
  }
  const std::vector<fs::path> copies = DamagedCopies();
  ASSERT_EQ(copies.size(), 2U);
  std::vector<std::string> contents = {ReadBytes(copies[0]), ReadBytes(copies[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{std::string(1000, 'a'), std::string(1000, 'b')}));
}

TEST_F(SqliteStoreTest, CorruptedPagesAreCaughtAtOpen) {
  {
    auto store = OpenOrFail(File());
    for (int i = 0; i < 300; ++i) {
      store->SetString("Key" + std::to_string(i), std::string(100, 'v'));
    }
  }
  // Closing checkpoints the journal into the main file; now trample its second page.
  std::fstream file(File(), std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(4096);
  const std::string trample(4096, '\xA5');
  file.write(trample.data(), static_cast<std::streamsize>(trample.size()));
  file.close();

  std::string message;
  auto store = SqliteStore::Open(File(), &message);
  ASSERT_NE(store, nullptr) << message;
  EXPECT_NE(message.find("damaged"), std::string::npos) << message;
  EXPECT_EQ(DamagedCopies().size(), 1U);
  EXPECT_TRUE(store->All().empty());
}

TEST_F(SqliteStoreTest, DirectoryUnderARegularFileIsRefusedByName) {
  // A path below a regular file cannot be created even by root.
  WriteBytes(dir_.path() / "plain-file", "not a directory");
  const fs::path dataDir = dir_.path() / "plain-file" / "data";
  std::string message;
  EXPECT_EQ(SqliteStore::Open(dataDir / "progress.sqlite3", &message), nullptr);
  EXPECT_NE(message.find(dataDir.string()), std::string::npos) << message;
}

TEST_F(SqliteStoreTest, ReadOnlyDirectoryIsRefusedByName) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root writes into read-only directories";
  }
  const fs::path dataDir = dir_.path() / "locked";
  fs::create_directories(dataDir);
  fs::permissions(dataDir, fs::perms::owner_read | fs::perms::owner_exec);
  std::string message;
  EXPECT_EQ(SqliteStore::Open(dataDir / "progress.sqlite3", &message), nullptr);
  EXPECT_NE(message.find(dataDir.string()), std::string::npos) << message;
  fs::permissions(dataDir, fs::perms::owner_all);
}

// Stands in for a full disk: while it lives, no file of the process may grow past a few
// pages (root included). SIGXFSZ is ignored so that the write fails instead of killing us.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(SqliteStoreTest, FailedWriteKeepsTheValueForTheSession) {
  auto store = OpenOrFail(File());
  store->SetString("Small", "kept");
  const std::string big(256 * 1024, 'z');
  {
    const FileSizeLimit full(16 * 1024);
    store->SetString("Big", big);  // Must not crash or throw.
  }
  EXPECT_EQ(store->GetString("Big"), big);
  store->SetInt("After", 1);  // The store still writes once there is room again.
  store.reset();

  auto reopened = OpenOrFail(File());
  EXPECT_FALSE(reopened->HasKey("Big"));
  EXPECT_EQ(reopened->GetString("Small"), "kept");
  EXPECT_EQ(reopened->GetInt("After", 0), 1);
}

}  // namespace
}  // namespace upshot

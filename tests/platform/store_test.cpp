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

namespace upshot {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, StoredValue>>;

// A fresh directory per test, removed afterwards.
class TempDir {
 public:
  // The random number keeps test processes that run side by side out of each other's directory.
  TempDir() {
    std::random_device seed;
    path_ = fs::temp_directory_path() / ("upshot-store-" + std::to_string(seed()));
    fs::create_directories(path_);
  }
  // The error_code overloads report a failed cleanup without throwing, and an exception leaving a
  // destructor would end the whole test program.
  ~TempDir() {
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  // A copy would remove the same directory a second time, possibly while the other object still
  // uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadBytes(const fs::path& file) {
  // Binary mode keeps the bytes as they are, so damaged stores can be compared exactly. A file
  // that cannot be opened reads as an empty string.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  // Opening this way creates the file or empties an existing one. The temporary stream closes at
  // the end of the statement, so the bytes are in the file before the caller goes on.
  std::ofstream(file, std::ios::binary) << bytes;
}

// Opens a store that is expected to be in good order. The message must be empty as well, because a
// store that was repaired also comes back non-null. EXPECT is used since ASSERT cannot appear in a
// function that returns a value.
std::unique_ptr<SqliteStore> OpenOrFail(const fs::path& file) {
  std::string message;
  auto store = SqliteStore::Open(file, &message);
  EXPECT_NE(store, nullptr) << message;
  EXPECT_EQ(message, "");
  return store;
}

struct MemoryKind {
  static std::unique_ptr<KeyValueStore> Make(const fs::path&) { return std::make_unique<MemoryStore>(); }
};
struct SqliteKind {
  static std::unique_ptr<KeyValueStore> Make(const fs::path& dir) {
    return OpenOrFail(dir / "progress.sqlite3");
  }
};

// Member order matters here: dir_ is built before store_, which needs its path, and is destroyed
// after it, so the directory is removed only when the store is closed.
template <class Kind>
class StoreContract : public ::testing::Test {
 protected:
  TempDir dir_;
  std::unique_ptr<KeyValueStore> store_ = Kind::Make(dir_.path());
};
using StoreKinds = ::testing::Types<MemoryKind, SqliteKind>;
// Each TYPED_TEST below runs once per kind, so the four tests make eight runs. A new
// implementation joins the contract by being added to StoreKinds.
TYPED_TEST_SUITE(StoreContract, StoreKinds);

TYPED_TEST(StoreContract, AbsentKeysGiveTheDefaults) {
  // The fixture is a template, so its members are dependent names and need this-> to be found.
  KeyValueStore& store = *this->store_;
  EXPECT_EQ(store.GetInt("MapLevel", 1), 1);
  EXPECT_EQ(store.GetString("LastTime", "01/01/2021"), "01/01/2021");
  EXPECT_EQ(store.GetString("LanguageType"), "");
  // Asking with a default must not store that default, so after the reads above the store is still
  // empty.
  EXPECT_FALSE(store.HasKey("MapLevel"));
  EXPECT_TRUE(store.All().empty());
}

TYPED_TEST(StoreContract, IntegersAndTextsAreKeptApart) {
  KeyValueStore& store = *this->store_;
  store.SetInt("Coin", 7);
  EXPECT_TRUE(store.HasKey("Coin"));
  // No conversion takes place: the key exists, but as an integer, so the text read gives its
  // default and not "7".
  EXPECT_EQ(store.GetString("Coin", "none"), "none");

  store.SetString("Coin", "7");  // One value per key: the text replaces the integer.
  // The other direction does not parse either: the text "7" read as an integer gives the default
  // -1.
  EXPECT_EQ(store.GetInt("Coin", -1), -1);
  EXPECT_EQ(store.GetString("Coin"), "7");

  store.SetInt("Coin", 8);
  EXPECT_EQ(store.GetString("Coin", "none"), "none");
  // Three writes to one key leave one entry, and the last one decides its type.
  EXPECT_EQ(store.All(), (Entries{{"Coin", 8}}));
}

TYPED_TEST(StoreContract, ValuesComeBackExactly) {
  KeyValueStore& store = *this->store_;
  // The limits show that the full int range survives, and the empty string has to work as a key
  // like another.
  const std::vector<std::pair<std::string, int>> ints = {
      {"Min", INT_MIN}, {"Max", INT_MAX}, {"Zero", 0}, {"", -5}};
  // The length 3 keeps the byte after the NUL, which a plain literal would lose. The key and value
  // with quotes would break a statement put together from text, so they pass only if they are
  // handled as data.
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
    // The default 42 is none of the stored numbers, so a lost value shows up, even the zero.
    EXPECT_EQ(store.GetInt(key, 42), value) << key;
  }
  for (const auto& [key, value] : texts) {
    EXPECT_EQ(store.GetString(key, "default"), value) << key;
  }
  EXPECT_TRUE(store.HasKey("Unset"));
  // A stored empty text differs from an absent key: the latter would have given "default".
  EXPECT_EQ(store.GetString("Unset", "default"), "");
}

TYPED_TEST(StoreContract, AllIsSortedByKey) {
  KeyValueStore& store = *this->store_;
  store.SetInt("b", 2);
  store.SetString("a", "one");
  store.SetInt("C", 3);
  // The order is by byte value: 'C' is 67, 'a' 97 and 'b' 98, so the capital comes first. An order
  // that ignores case would give a, b, C.
  EXPECT_EQ(store.All(), (Entries{{"C", 3}, {"a", std::string("one")}, {"b", 2}}));
}

// Runs SQL on a file directly, as another program would.
void Sql(const fs::path& file, const std::string& sql) {
  // Returns nothing because ASSERT needs a void function. sqlite3_open creates a file that does
  // not exist, which the damage cases use to build a foreign database after removing the store.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // sqlite3_free accepts null, so the call fits the successful case too, where no error text was
  // set.
  sqlite3_free(error);
  sqlite3_close(db);
}

class SqliteStoreTest : public ::testing::Test {
 protected:
  fs::path File() const { return dir_.path() / "progress.sqlite3"; }
  // The moved-aside copies of the store, in name order.
  std::vector<fs::path> DamagedCopies() const {
    // regex_match must fit the whole name, so companions with an added "-wal" are not counted and
    // one damaged store gives one entry. The optional last number covers copies whose other digits
    // are the same.
    static const std::regex name(R"(progress\.sqlite3\.damaged-\d{8}-\d{6}(-\d+)?)");
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      if (std::regex_match(entry.path().filename().string(), name)) {
        found.push_back(entry.path());
      }
    }
    // A directory is listed in no particular order.
    std::sort(found.begin(), found.end());
    return found;
  }

  TempDir dir_;
};

TEST_F(SqliteStoreTest, ValuesSurviveReopening) {
  // Declared outside the block so that it outlives the first store, which has to close before the
  // file is opened again.
  Entries written;
  {
    auto store = OpenOrFail(File());
    store->SetInt("MapLevel", 3);
    // Changes the type of an existing key, so that the reopened store would show an integer left
    // behind in the file.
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
  // This second store lives for one statement while the writer stays open, so the value can come
  // only from the shared files and not from the writer's memory.
  EXPECT_EQ(OpenOrFail(File())->GetInt("TotalCoin", 0), 10);
  writer->SetString("TotalCoin", "ten");
  EXPECT_EQ(OpenOrFail(File())->GetString("TotalCoin"), "ten");
}

TEST_F(SqliteStoreTest, GarbageFileIsMovedAsideAndAFreshStoreStarts) {
  const std::string garbage(3000, 'x');
  WriteBytes(File(), garbage);
  // The += on a path appends to the file name, giving "progress.sqlite3-wal", where / would start
  // a new path component.
  WriteBytes(fs::path(File()) += "-wal", "journal bytes");

  // OpenOrFail does not fit here: the open succeeds, but its message has to report the move.
  std::string message;
  auto store = SqliteStore::Open(File(), &message);
  ASSERT_NE(store, nullptr) << message;
  const std::vector<fs::path> copies = DamagedCopies();
  ASSERT_EQ(copies.size(), 1U);
  EXPECT_NE(message.find(copies[0].string()), std::string::npos) << message;
  EXPECT_EQ(ReadBytes(copies[0]), garbage);
  // The journal moves under the same new name as its store, with "-wal" still at the end, so the
  // two can be matched later.
  EXPECT_EQ(ReadBytes(fs::path(copies[0]) += "-wal"), "journal bytes");

  EXPECT_TRUE(store->All().empty());
  store->SetInt("MapLevel", 2);
  // Closes the fresh store, so that the next line shows that it reached the disk under the usual
  // name.
  store.reset();
  EXPECT_EQ(OpenOrFail(File())->GetInt("MapLevel", 1), 2);
}

TEST_F(SqliteStoreTest, AnEarlierDamagedCopyIsNeverOverwritten) {
  for (const std::string& garbage : {std::string(1000, 'a'), std::string(1000, 'b')}) {
    WriteBytes(File(), garbage);
    std::string message;
    // The returned store is a temporary and closes with this statement, which lets the next round
    // replace the file with new garbage.
    ASSERT_NE(SqliteStore::Open(File(), &message), nullptr) << message;
  }
  const std::vector<fs::path> copies = DamagedCopies();
  ASSERT_EQ(copies.size(), 2U);
  std::vector<std::string> contents = {ReadBytes(copies[0]), ReadBytes(copies[1])};
  // The names need not follow the order of the writes, so the contents are sorted before the
  // comparison.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{std::string(1000, 'a'), std::string(1000, 'b')}));
}

TEST_F(SqliteStoreTest, CorruptedPagesAreCaughtAtOpen) {
  {
    auto store = OpenOrFail(File());
    // 300 values of 100 bytes come to 30,000 bytes, which spreads the table over several pages of
    // 4096 bytes.
    for (int i = 0; i < 300; ++i) {
      store->SetString("Key" + std::to_string(i), std::string(100, 'v'));
    }
  }
  // Closing checkpoints the journal into the main file; now trample its second page.
  std::fstream file(File(), std::ios::binary | std::ios::in | std::ios::out);
  // With 4096-byte pages this is where page two begins. Page one with the file header stays
  // intact, so the file still looks like a database and the damage shows only when the content is
  // checked.
  file.seekp(4096);
  const std::string trample(4096, '\xA5');
  file.write(trample.data(), static_cast<std::streamsize>(trample.size()));
  // Puts the buffered bytes into the file before the store is opened on it.
  file.close();

  std::string message;
  auto store = SqliteStore::Open(File(), &message);
  ASSERT_NE(store, nullptr) << message;
  EXPECT_NE(message.find("damaged"), std::string::npos) << message;
  EXPECT_EQ(DamagedCopies().size(), 1U);
  EXPECT_TRUE(store->All().empty());
}

// Each way a file that is not this game's sound store reaches the open, and what the player
// keeps: the store moved aside whole (and a fresh one), or the store without a journal that
// does not fit it.
struct Damage {
  const char* name;
  // Runs on a finished, closed store. The scratch directory is for files that a case needs on the
  // way.
  std::function<void(const fs::path& file, const fs::path& scratch)> apply;
  bool storeKept;  ///< the store's own values survive (only its journal was put aside)
};

// Overwrites bytes in place. Opening for both input and output neither truncates the file nor
// creates one, so the length and the remaining bytes stay as they were.
void Patch(const fs::path& file, std::streamoff at, std::string_view bytes) {
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(at);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Leaves a closed store with extraKeys + 2 rows. The three-digit padding gives keys of equal
// length whose text order is their number order, which DamageOneIndexEntry relies on.
void WriteProgress(const fs::path& file, int mapLevel, int coins, int extraKeys) {
  std::string message;
  auto store = SqliteStore::Open(file, &message);
  ASSERT_NE(store, nullptr) << message;
  store->SetInt("MapLevel", mapLevel);
  store->SetInt("TotalCoin", coins);
  for (int i = 0; i < extraKeys; ++i) store->SetString(fmt::format("Key{:03}", i), "v");
}

// The same key in the index only, changed so that the index stays in order: quick_check
// passes, integrity_check does not.
void DamageOneIndexEntry(const fs::path& file) {
  const std::string bytes = ReadBytes(file);
  // The key stands once in the table row and once in the index, and the last occurrence is taken
  // as the one in the index.
  const std::size_t last = bytes.rfind("Key050");
  ASSERT_NE(last, std::string::npos);
  ASSERT_NE(bytes.find("Key050"), last) << "the key should be in the table and in its index";
  // '/' is the character just before '0', so "Key05/" still sorts after "Key049" and before
  // "Key051". The length is unchanged too, so the record around it stays well formed.
  Patch(file, static_cast<std::streamoff>(last), "Key05/");
}

const std::vector<Damage>& Damages() {
  static const std::vector<Damage> damages = {
      {"an index entry that quick_check misses",
       [](const fs::path& f, const fs::path&) { DamageOneIndexEntry(f); }, false},
      {"an unsupported file format byte", [](const fs::path& f, const fs::path&) { Patch(f, 47, "\x05"); },
       false},
      {"a garbage journal",
       [](const fs::path& f, const fs::path&) { WriteBytes(fs::path(f) += "-wal", std::string(5000, 'x')); },
       true},
      {"another store's journal",
       [](const fs::path& f, const fs::path& scratch) {
         const fs::path other = scratch / "other.sqlite3";
         std::string message;
         auto store = SqliteStore::Open(other, &message);
         store->SetInt("MapLevel", 2);
         store->SetInt("TotalCoin", 5);
         fs::copy_file(fs::path(other) += "-wal", fs::path(f) += "-wal");  // while the other is open
       },
       true},
      {"a progress table without a primary key",
       [](const fs::path& f, const fs::path&) {
         fs::remove(f);
         Sql(f, "CREATE TABLE progress (key TEXT, int_value INTEGER, text_value TEXT)");
       },
       false},
      {"a progress view",
       [](const fs::path& f, const fs::path&) {
         fs::remove(f);
         Sql(f, "CREATE VIEW progress AS SELECT 'MapLevel' AS key, 3 AS int_value, NULL AS text_value");
       },
       false},
      {"another program's database",
       [](const fs::path& f, const fs::path&) {
         fs::remove(f);
         Sql(f, "CREATE TABLE photos (name TEXT); INSERT INTO photos VALUES ('cat')");
       },
       false},
  };
  return damages;
}

TEST_F(SqliteStoreTest, DamageIsKeptAsideAndTheGamePlaysOn) {
  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.name);
    TempDir dir;
    const fs::path file = dir.path() / "progress.sqlite3";
    WriteProgress(file, 7, 12345, 100);
    const fs::path scratch = dir.path() / "scratch";
    fs::create_directories(scratch);
    damage.apply(file, scratch);
    std::string before;
    if (!damage.storeKept) before = ReadBytes(file);

    std::string message;
    auto store = SqliteStore::Open(file, &message);
    ASSERT_NE(store, nullptr) << message;
    EXPECT_NE(message.find("moved to " + file.string() + ".damaged-"), std::string::npos) << message;
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      if (entry.path().filename().string().find(".damaged-") != std::string::npos)
        kept.push_back(entry.path());
    ASSERT_FALSE(kept.empty());
    if (damage.storeKept) {
      EXPECT_EQ(store->GetInt("MapLevel", 1), 7);
      EXPECT_EQ(store->GetInt("TotalCoin", 0), 12345);
      EXPECT_EQ(store->All().size(), 102U);
    } else {
      EXPECT_TRUE(store->All().empty());
      const auto copy = std::find_if(kept.begin(), kept.end(), [](const fs::path& p) {
        return p.string().find("-wal") == std::string::npos && p.string().find("-shm") == std::string::npos;
      });
      ASSERT_NE(copy, kept.end());
      EXPECT_EQ(ReadBytes(*copy), before) << "the damaged store is kept as it was, never written into";
    }
    // The fresh or repaired store takes writes and reads them back, one row per key.
    EXPECT_TRUE(store->SetInt("MapLevel", 8));
    EXPECT_TRUE(store->SetInt("MapLevel", 9));
    store.reset();
    auto reopened = SqliteStore::Open(file, &message);
    ASSERT_NE(reopened, nullptr) << message;
    EXPECT_EQ(message, "");
    EXPECT_EQ(reopened->GetInt("MapLevel", 1), 9);
  }
}

TEST_F(SqliteStoreTest, ItsOwnJournalIsReplayedAfterAKill) {
  // A copy of the files while the store is open is what a kill leaves behind.
  const fs::path live = dir_.path() / "live" / "progress.sqlite3";
  WriteProgress(live, 4, 40, 20);
  std::string message;
  auto store = SqliteStore::Open(live, &message);
  store->SetInt("MapLevel", 5);
  for (const char* companion : {"", "-wal"})
    fs::copy_file(fs::path(live) += companion, fs::path(File()) += companion);
  store.reset();
  auto recovered = SqliteStore::Open(File(), &message);
  ASSERT_NE(recovered, nullptr) << message;
  EXPECT_EQ(message, "");
  EXPECT_EQ(recovered->GetInt("MapLevel", 1), 5);
  EXPECT_EQ(recovered->All().size(), 22U);
}

TEST_F(SqliteStoreTest, AStoreThatCannotBeWrittenIsRefusedByName) {
  WriteProgress(File(), 3, 30, 0);
  {
    // A writer holding the store: the open must not wait for it, nor pretend to write.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock straight away, without a first write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::string message;
    EXPECT_EQ(SqliteStore::Open(File(), &message), nullptr);
    EXPECT_NE(message.find(File().string()), std::string::npos) << message;
    EXPECT_NE(message.find("cannot be written"), std::string::npos) << message;
    // Closing the connection rolls back its open transaction and releases the lock.
    sqlite3_close(other);
  }
  EXPECT_EQ(OpenOrFail(File())->GetInt("MapLevel", 1), 3);
  // A busy store is not a damaged one, so the refusal must not have moved it aside.
  EXPECT_TRUE(DamagedCopies().empty());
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
  // Without the write permission no file can be created inside, though the directory can still be
  // listed and entered.
  fs::permissions(dataDir, fs::perms::owner_read | fs::perms::owner_exec);
  std::string message;
  EXPECT_EQ(SqliteStore::Open(dataDir / "progress.sqlite3", &message), nullptr);
  EXPECT_NE(message.find(dataDir.string()), std::string::npos) << message;
  // Gives the permissions back for the cleanup. The checks above are EXPECTs, so a failed one
  // still reaches this line.
  fs::permissions(dataDir, fs::perms::owner_all);
}

// Stands in for a full disk: while it lives, no file of the process may grow past a few
// pages (root included). SIGXFSZ is ignored so that the write fails instead of killing us.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // The signal is ignored before the limit is set, because its default action ends the process.
    // The destructor undoes the two in reverse order for the same reason.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    // Only the soft limit is lowered. A process may raise that again up to its hard limit without
    // privileges, which the destructor needs.
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  // A copy would restore the limit and the handler a second time, perhaps while another limit is
  // in force.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(SqliteStoreTest, AFailedWriteSaysSoAndIsWrittenOnceTheStoreTakesIt) {
  auto store = OpenOrFail(File());
  EXPECT_TRUE(store->SetString("Small", "kept"));
  // 256 KiB against a limit of 16 KiB, so this value cannot fit into a file, while "Small" was
  // written before the limit applied.
  const std::string big(256 * 1024, 'z');
  {
    const FileSizeLimit full(16 * 1024);
    EXPECT_FALSE(store->SetString("Big", big));
    // A small value fails as well while the limit holds, and it joins the big one in the unsaved
    // list instead of being dropped.
    EXPECT_FALSE(store->SetInt("During", 1));
    EXPECT_FALSE(store->SaveUnsaved());
    EXPECT_NE(store->LastError(), "");
  }
  // The game reads what it wrote, and what it wrote is what reaches the disk.
  EXPECT_EQ(store->GetString("Big"), big);
  EXPECT_EQ(store->Unsaved(), (std::vector<std::string>{"Big", "During"}));
  // The first write that succeeds takes the waiting values with it, which empties the list and
  // clears the error without a call to SaveUnsaved.
  EXPECT_TRUE(store->SetInt("After", 2));
  EXPECT_TRUE(store->Unsaved().empty());
  EXPECT_EQ(store->LastError(), "");
  store.reset();

  auto reopened = OpenOrFail(File());
  EXPECT_EQ(reopened->GetString("Big"), big);
  EXPECT_EQ(reopened->GetString("Small"), "kept");
  // The value whose own write returned false has to be on disk too, not just the one that went
  // through at last.
  EXPECT_EQ(reopened->GetInt("During", 0), 1);
  EXPECT_EQ(reopened->GetInt("After", 0), 2);
}

// An outcome's writes land together or not at all: a batch the disk cannot take leaves none of
// its values on disk, is read back whole meanwhile, and is written whole once the disk has room.
TEST_F(SqliteStoreTest, ABatchIsOnDiskWholeOrNotAtAll) {
  auto store = OpenOrFail(File());
  ASSERT_TRUE(store->Write({{"TotalCoin", 100}, {"MapLevel", 4}}));
  EXPECT_EQ(OpenOrFail(File())->GetInt("MapLevel", 1), 4);
  const std::string big(256 * 1024, 'z');
  {
    const FileSizeLimit full(16 * 1024);
    EXPECT_FALSE(store->Write({{"TotalCoin", 50}, {"Skin2", 1}, {"Note", big}}));
  }
  EXPECT_EQ(store->GetInt("TotalCoin", 0), 50);
  EXPECT_EQ(store->Unsaved(), (std::vector<std::string>{"Note", "Skin2", "TotalCoin"}));
  {
    auto disk = OpenOrFail(File());
    EXPECT_EQ(disk->GetInt("TotalCoin", 0), 100) << "no part of the failed batch";
    EXPECT_FALSE(disk->HasKey("Skin2"));
  }
  EXPECT_TRUE(store->SaveUnsaved());
  auto disk = OpenOrFail(File());
  EXPECT_EQ(disk->GetInt("TotalCoin", 0), 50);
  EXPECT_EQ(disk->GetInt("Skin2", 0), 1);
  EXPECT_EQ(disk->GetString("Note"), big);
}

// A value held for later is read at once but reaches the disk only with the next commit,
// whichever comes first: the next write's, or CommitSoon's. Held is not failed: no error.
TEST_F(SqliteStoreTest, AHeldValueGoesToDiskWithTheNextCommit) {
  auto store = OpenOrFail(File());
  store->WriteSoon({{"GoldTask", 3}});
  EXPECT_EQ(store->GetInt("GoldTask", 0), 3);
  EXPECT_EQ(store->LastError(), "");
  EXPECT_FALSE(OpenOrFail(File())->HasKey("GoldTask"));
  ASSERT_TRUE(store->SetInt("MapLevel", 2));
  EXPECT_EQ(OpenOrFail(File())->GetInt("GoldTask", 0), 3);
  store->WriteSoon({{"GoldTask", 4}});
  ASSERT_TRUE(store->CommitSoon());
  EXPECT_TRUE(store->Unsaved().empty());
  EXPECT_EQ(OpenOrFail(File())->GetInt("GoldTask", 0), 4);
  // One integer is held the same way without a batch; the newer of two held values is the one saved.
  store->SetIntSoon("GoldTask", 5);
  store->SetIntSoon("GoldTask", 6);
  EXPECT_EQ(store->GetInt("GoldTask", 0), 6);
  EXPECT_EQ(OpenOrFail(File())->GetInt("GoldTask", 0), 4);
  ASSERT_TRUE(store->CommitSoon());
  EXPECT_EQ(OpenOrFail(File())->GetInt("GoldTask", 0), 6);
}

// What stands where the store is expected, made by a test: a name for the message and a
// check that the thing moved aside is still that thing (a link stays a link, not followed).
struct OddStore {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* said;
};

const std::vector<OddStore>& OddStores() {
  static const std::vector<OddStore> odd = {
      {"a directory", [](const fs::path& p) { fs::create_directories(p / "inside"); }, "is a directory"},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "is a FIFO"},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "is a device"},
      {"a link to a directory", [](const fs::path& p) { fs::create_directory_symlink(p.parent_path(), p); },
       "is a directory"},
      {"a socket",
       [](const fs::path& p) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::snprintf(address.sun_path, sizeof address.sun_path, "%s", p.c_str());
         ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
         ::close(fd);
       },
       "is a socket"},
  };
  return odd;
}

TEST_F(SqliteStoreTest, SomethingOtherThanAFileIsMovedAsideWithoutBeingRead) {
  for (const OddStore& odd : OddStores()) {
    SCOPED_TRACE(odd.name);
    fs::remove_all(File());
    odd.make(File());
    const fs::file_type type = fs::symlink_status(File()).type();
    std::string message;
    auto store = SqliteStore::Open(File(), &message);
    ASSERT_NE(store, nullptr) << message;
    EXPECT_NE(message.find(odd.said), std::string::npos) << message;
    const std::vector<fs::path> copies = DamagedCopies();
    ASSERT_EQ(copies.size(), 1U) << message;
    EXPECT_NE(message.find(copies[0].string()), std::string::npos) << message;
    EXPECT_EQ(fs::symlink_status(copies[0]).type(), type);  // moved as it was, never opened as a store
    EXPECT_TRUE(store->SetInt("MapLevel", 2));
    store.reset();
    EXPECT_EQ(OpenOrFail(File())->GetInt("MapLevel", 1), 2);
    fs::remove_all(copies[0]);
  }
}

// The journal and its index (-shm) as something other than a file: each is named, moved aside
// as it is, and the store opened with its values, never refused with SQLite's own words.
TEST_F(SqliteStoreTest, AJournalOrItsIndexThatIsNoFileIsMovedAsideAndTheStoreKept) {
  for (const char* companion : {"-wal", "-shm"})
    for (const OddStore& odd : OddStores()) {
      SCOPED_TRACE(::testing::Message() << companion << " as " << odd.name);
      fs::remove_all(dir_.path());
      fs::create_directories(dir_.path());
      OpenOrFail(File())->SetInt("MapLevel", 4);
      const fs::path beside = fs::path(File()) += companion;
      fs::remove(beside);
      odd.make(beside);
      const fs::file_type type = fs::symlink_status(beside).type();
      std::string message;
      auto store = SqliteStore::Open(File(), &message);
      ASSERT_NE(store, nullptr) << message;
      EXPECT_NE(message.find(beside.string() + " " + odd.said), std::string::npos) << message;
      EXPECT_EQ(store->GetInt("MapLevel", 1), 4);
      EXPECT_TRUE(DamagedCopies().empty()) << "the store itself stays";
      std::vector<fs::path> aside;
      for (const auto& entry : fs::directory_iterator(dir_.path()))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos)
          aside.push_back(entry.path());
      ASSERT_EQ(aside.size(), 1U) << message;
      EXPECT_TRUE(aside[0].string().ends_with(companion));
      EXPECT_NE(message.find(aside[0].string()), std::string::npos) << message;
      EXPECT_EQ(fs::symlink_status(aside[0]).type(), type) << "moved as it was";
      EXPECT_TRUE(store->SetInt("MapLevel", 5));
    }
}

// A checkpoint waits on the disk, so no commit makes one by itself: the file stays as it was
// while the journal grows past the mark where SQLite's own checkpoint would have run, until a
// quiet moment folds the journal in. Only a journal at its bound is folded in by a commit.
TEST_F(SqliteStoreTest, CommitsFoldTheJournalInOnlyAtItsBound) {
  auto store = OpenOrFail(File());
  store->SetInt("TotalCoin", 0);
  store->Checkpoint();
  const fs::path journal = fs::path(File()) += "-wal";
  EXPECT_EQ(fs::file_size(journal), 0U);
  const std::string folded = ReadBytes(File());
  int i = 0;
  while (store->JournalFrames() <= 1000) ASSERT_TRUE(store->SetInt("TotalCoin", ++i));
  EXPECT_EQ(ReadBytes(File()), folded) << "no commit folded the journal in";
  store->Checkpoint();
  EXPECT_EQ(store->JournalFrames(), 0);
  EXPECT_EQ(fs::file_size(journal), 0U);
  const fs::path copy = dir_.path() / "copy.sqlite3";
  fs::copy_file(File(), copy);
  EXPECT_EQ(OpenOrFail(copy)->GetInt("TotalCoin", 0), i) << "the file alone holds every commit";

  int most = 0;
  for (int n = 0; n < 2000; ++n) {
    ASSERT_TRUE(store->SetInt("TotalCoin", ++i));
    most = std::max(most, store->JournalFrames());
  }
  EXPECT_LT(most, SqliteStore::kJournalBoundFrames + 20) << "the journal stays within its bound";
  EXPECT_NE(ReadBytes(File()), folded);
}

// Only the pages the open needs are read: a store with gigabytes of slack after its last page
// (a sparse file, so the test costs no disk) opens as quickly as a small one, where reading
// the file whole into memory would exhaust it.
TEST_F(SqliteStoreTest, AHugeStoreFileIsNotReadWholeAtOpen) {
  OpenOrFail(File())->SetInt("MapLevel", 5);
  ASSERT_FALSE(fs::exists(fs::path(File()) += "-wal"));
  fs::resize_file(File(), std::uintmax_t{8} << 30);
  std::string message;
  auto store = SqliteStore::Open(File(), &message);
  ASSERT_NE(store, nullptr) << message;
  EXPECT_EQ(store->GetInt("MapLevel", 1), 5) << message;
}

TEST_F(SqliteStoreTest, AStoreRemovedWhilePlayingIsMadeAgainWithEverythingInMemory) {
  const fs::path data = dir_.path() / "data";
  const fs::path file = data / "progress.sqlite3";
  auto store = OpenOrFail(file);
  ASSERT_TRUE(store->SetInt("MapLevel", 7));
  ASSERT_TRUE(store->SetString("LastTime", "12/23/2026"));

  // The whole data directory removed: the next write makes it again, with all the game holds.
  fs::remove_all(data);
  Log::BeginCapture(true);
  EXPECT_TRUE(store->SetInt("TotalCoin", 30));
  EXPECT_TRUE(Log::Captured("was removed or replaced while the game ran"));
  Log::EndCapture();
  EXPECT_EQ(store->TimesRemade(), 1);
  {
    auto reread = OpenOrFail(file);
    EXPECT_EQ(reread->GetInt("MapLevel", 1), 7);
    EXPECT_EQ(reread->GetString("LastTime"), "12/23/2026");
    EXPECT_EQ(reread->GetInt("TotalCoin", 0), 30);
  }

  // The store replaced by another file: made again beside the other file moved aside.
  fs::remove(file);
  WriteBytes(file, "not a store");
  Log::BeginCapture(true);
  EXPECT_TRUE(store->SetInt("TotalCoin", 40));
  Log::EndCapture();
  EXPECT_EQ(store->TimesRemade(), 2);
  EXPECT_EQ(OpenOrFail(file)->GetInt("MapLevel", 1), 7);

  // The directory replaced by a file: nothing can be made there; the values wait in memory,
  // named, and go to disk once the directory can be made again.
  fs::remove_all(data);
  WriteBytes(data, "a file where the directory was");
  Log::BeginCapture(true);
  EXPECT_FALSE(store->SetInt("TotalCoin", 50));
  Log::EndCapture();
  EXPECT_NE(store->LastError().find(data.string()), std::string::npos) << store->LastError();
  EXPECT_FALSE(store->Unsaved().empty());
  fs::remove(data);
  Log::BeginCapture(true);
  EXPECT_TRUE(store->SaveUnsaved());
  Log::EndCapture();
  EXPECT_TRUE(store->Unsaved().empty());
  auto last = OpenOrFail(file);
  EXPECT_EQ(last->GetInt("MapLevel", 1), 7);
  EXPECT_EQ(last->GetInt("TotalCoin", 0), 50);
}

}  // namespace
}  // namespace upshot

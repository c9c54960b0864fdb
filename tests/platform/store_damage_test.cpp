// A damaged store: garbage, corrupted pages and each way a file that is not this game's store
// reaches the open, moved aside whole while the game plays on; odd things where the store or
// its journal should be.

#include "platform/store_fixture.h"

namespace upshot {
namespace {

using namespace store_fixture;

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

// Each way a file that is not this game's sound store reaches the open, and what the player
// keeps: the store moved aside whole (and a fresh one), or the store without a journal that
// does not fit it.
struct Damage {
  const char* name;
  std::function<void(const fs::path& file, const fs::path& scratch)> apply;
  bool storeKept;  ///< the store's own values survive (only its journal was put aside)
};

void Patch(const fs::path& file, std::streamoff at, std::string_view bytes) {
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(at);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The same key in the index only, changed so that the index stays in order: quick_check
// passes, integrity_check does not.
void DamageOneIndexEntry(const fs::path& file) {
  const std::string bytes = ReadBytes(file);
  const std::size_t last = bytes.rfind("Key050");
  ASSERT_NE(last, std::string::npos);
  ASSERT_NE(bytes.find("Key050"), last) << "the key should be in the table and in its index";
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

}  // namespace
}  // namespace upshot

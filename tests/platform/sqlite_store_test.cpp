// The SQLite store's writing: values that survive reopening, commits, the journal after a kill,
// refused places, a full disk, batches, held values, checkpoints, a huge file and a store
// removed while playing.

#include "platform/store_fixture.h"

namespace upshot {
namespace {

using namespace store_fixture;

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
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::string message;
    EXPECT_EQ(SqliteStore::Open(File(), &message), nullptr);
    EXPECT_NE(message.find(File().string()), std::string::npos) << message;
    EXPECT_NE(message.find("cannot be written"), std::string::npos) << message;
    sqlite3_close(other);
  }
  EXPECT_EQ(OpenOrFail(File())->GetInt("MapLevel", 1), 3);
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

TEST_F(SqliteStoreTest, AFailedWriteSaysSoAndIsWrittenOnceTheStoreTakesIt) {
  auto store = OpenOrFail(File());
  EXPECT_TRUE(store->SetString("Small", "kept"));
  const std::string big(256 * 1024, 'z');
  {
    const FileSizeLimit full(16 * 1024);
    EXPECT_FALSE(store->SetString("Big", big));
    EXPECT_FALSE(store->SetInt("During", 1));
    EXPECT_FALSE(store->SaveUnsaved());
    EXPECT_NE(store->LastError(), "");
  }
  // The game reads what it wrote, and what it wrote is what reaches the disk.
  EXPECT_EQ(store->GetString("Big"), big);
  EXPECT_EQ(store->Unsaved(), (std::vector<std::string>{"Big", "During"}));
  EXPECT_TRUE(store->SetInt("After", 2));
  EXPECT_TRUE(store->Unsaved().empty());
  EXPECT_EQ(store->LastError(), "");
  store.reset();

  auto reopened = OpenOrFail(File());
  EXPECT_EQ(reopened->GetString("Big"), big);
  EXPECT_EQ(reopened->GetString("Small"), "kept");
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

// Progress against what a hostile tester does to the running game: SIGKILLs at random moments,
// a second game on the same data directory, a full disk, a store file it may not write.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/game_run.h"

// The tests run the real game binary as a child process, disturb it from outside, and then compare
// two accounts of the same progress: the "saved" lines in its stderr log and what plain SQLite
// reads from the store file. Start hands back a pid so that a test can signal the game mid-run,
// while GameLaunch's own calls serve the runs that are left to finish. A value the log names as
// saved has to be found in the store afterwards. The store is read only once the playing child has
// ended, so nothing is still writing to it.
extern char** environ;

namespace upshot::e2e {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, long long>;

constexpr const char* kNow = "2026-12-23T08:30:00";

// The callers end this game by a signal, so the frame count is only a distant upper bound. The
// binary's path comes first because Start passes the whole list on as argv.
std::vector<std::string> PlayArgs(const fs::path& dataDir, int seed) {
  return {UPSHOT_BINARY, "--headless",         "--autoplay", "--verbose", "--frames",   "1000000",
          "--seed",      std::to_string(seed), "--now",      kNow,        "--data-dir", dataDir.string()};
}

// Starts the game with stderr into `errors`; the pid.
pid_t Start(const std::vector<std::string>& args, const fs::path& errors) {
  // Stdout is dropped and stderr is truncated at each start. KillChain reuses one stderr.txt for
  // its whole chain and needs the log to hold the latest run alone.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  // The pointers borrow the strings of `args`, which outlive the spawn; the null added after them
  // ends the list as posix_spawn requires.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

// A file that does not exist yet reads as an empty string, so WaitForLog can start polling before
// the game has written anything.
std::string ReadText(const fs::path& file) {
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  return text.str();
}

// The integer values the game logged as on disk, in order, the last one winning.
Values SavedValues(const std::string& log) {
  // The newline is part of the match, so a last line cut short by a kill is left out:
  // "TotalCoin=120" torn to "TotalCoin=12" would otherwise count as a saved 12. Lines without
  // "=number", as for text keys, do not match either.
  static const std::regex saved(R"(progress store: saved ([^=\n]+)=(-?\d+)\n)");
  Values values;
  for (std::sregex_iterator m(log.begin(), log.end(), saved), end; m != end; ++m)
    values[(*m)[1]] = std::stoll((*m)[2]);
  return values;
}

// integrity_check's verdict and the stored integers, read as another program would.
std::string ReadStore(const fs::path& file, Values& values) {
  // Opened for writing because a killed game can leave a journal that SQLite must recover before
  // reading. Without the CREATE flag a missing file is an error and is not made anew as an empty
  // store.
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    // SQLite can hand out a handle even when the open fails, and it still has to be closed.
    sqlite3_close(db);
    return "cannot open";
  }
  std::string verdict = "no answer";
  sqlite3_stmt* row = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &row, nullptr);
  // A sound database answers with the single row "ok"; otherwise the first problem listed becomes
  // the verdict.
  if (sqlite3_step(row) == SQLITE_ROW) verdict = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
  sqlite3_finalize(row);
  // Rows without an integer are skipped, so text values do not turn up as 0. Results are added to
  // `values`, which callers pass in empty.
  sqlite3_prepare_v2(db, "SELECT key, int_value FROM progress WHERE int_value IS NOT NULL", -1, &row,
                     nullptr);
  while (sqlite3_step(row) == SQLITE_ROW)
    values[reinterpret_cast<const char*>(sqlite3_column_text(row, 0))] = sqlite3_column_int64(row, 1);
  sqlite3_finalize(row);
  sqlite3_close(db);
  return verdict;
}

// writesSeen adds up the distinct integer keys logged per run: a key saved five times in one run
// counts once.
struct ChainResult {
  int kills = 0;
  int writesSeen = 0;
  std::vector<std::string> faults;
};

// One data directory, killed again and again while the pilot plays and writes progress.
ChainResult KillChain(const fs::path& dir, int kills, unsigned seed) {
  ChainResult result;
  // The seed fixes the sequence of delays, from 150 to 1500 ms inclusive, but how far the game has
  // come by then still depends on the machine.
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMs(150, 1500);
  // What the store should hold, carried from one kill to the next, so a value saved in the first
  // run is still checked after the last.
  Values expected;
  for (int k = 0; k < kills; ++k) {
    const fs::path errors = dir / "stderr.txt";
    // Each restart plays on in the same data directory with the next seed: a chain given 1000 runs
    // 1000, 1001, 1002 and so on.
    const pid_t pid = Start(PlayArgs(dir / "data", static_cast<int>(seed) + k), errors);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    kill(pid, SIGKILL);
    int status = 0;
    // Reaping the child makes sure it is gone, with its open files and lock, before the store is
    // read and the next game starts.
    waitpid(pid, &status, 0);
    ++result.kills;
    const Values logged = SavedValues(ReadText(errors));
    result.writesSeen += static_cast<int>(logged.size());
    for (const auto& [key, value] : logged) expected[key] = value;
    Values stored;
    const fs::path file = dir / "data" / "progress.sqlite3";
    // A kill before the store was first made (a slow start) loses nothing: nothing was saved yet.
    if (!fs::exists(file) && expected.empty()) continue;
    // If the store is missing although values were logged earlier, this returns "cannot open" and
    // is recorded as a fault.
    const std::string verdict = ReadStore(file, stored);
    if (verdict != "ok")
      result.faults.push_back("kill " + std::to_string(k) + ": integrity_check says " + verdict);
    // Only the commit in flight at the kill may be on disk without its lines.
    int differing = 0;
    for (const auto& [key, value] : expected) {
      const auto found = stored.find(key);
      // A key once logged must never vanish, so this is a fault at once. A different value is only
      // counted, since a newer commit may explain it.
      if (found == stored.end()) {
        result.faults.push_back("kill " + std::to_string(k) + ": " + key + " is gone");
      } else if (found->second != value) {
        ++differing;
      }
    }
    // An outcome is one commit of several values (a win: level, coins, the box owed, and the
    // counters held for the next commit), all of which the commit in flight may carry.
    constexpr int kValuesOfOneCommit = 6;
    if (differing > kValuesOfOneCommit)
      result.faults.push_back("kill " + std::to_string(k) + ": " + std::to_string(differing) +
                              " values differ");
    // The store becomes the new baseline, so a commit that landed without its log lines is not
    // counted as a difference again after the next kill. A key that is gone keeps its old value
    // and is looked for again.
    for (auto& [key, value] : expected) value = stored.count(key) ? stored[key] : value;
  }
  return result;
}

TEST(Robustness, TwoHundredKillsLoseNothingThatWasSaved) {
  // 10 chains of 21 kills make 210, just above the 200 checked below.
  constexpr int kChains = 10;
  constexpr int kKillsPerChain = 21;
  // One directory and one result slot per chain, so the threads share nothing they write and need
  // no lock. Faults are gathered there and reported after the join. Seeds start 1000 apart, so the
  // 21 used by one chain never overlap the next.
  std::vector<GameLaunch> places(kChains);
  std::vector<ChainResult> results(kChains);
  std::vector<std::thread> chains;
  for (int c = 0; c < kChains; ++c)
    chains.emplace_back([&, c] { results[c] = KillChain(places[c].Dir(), kKillsPerChain, 1000u * (c + 1)); });
  for (std::thread& t : chains) t.join();
  int kills = 0, writes = 0;
  for (const ChainResult& r : results) {
    kills += r.kills;
    writes += r.writesSeen;
    for (const std::string& fault : r.faults) ADD_FAILURE() << fault;
  }
  EXPECT_GE(kills, 200);
  EXPECT_GT(writes, 50) << "the runs must write progress for the kills to mean anything";
}

TEST(Robustness, ASecondGameOnTheSameDataDirectoryExitsOne) {
  GameLaunch first;
  const pid_t pid = Start(PlayArgs(first.DataDir(), 1), first.Dir() / "first.txt");
  // Up to 4 seconds (200 times 20 ms) for the first game to make its store, then a little longer
  // for its start to settle.
  for (int i = 0; i < 200 && !fs::exists(first.DataDir() / "progress.sqlite3"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const GameRun second =
      first.RunArgs({"--headless", "--frames", "5", "--data-dir", first.DataDir().string()});
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_NE(second.errors.find("already running with data directory " + first.DataDir().string()),
            std::string::npos)
      << second.errors;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  // The kernel dropped the dead game's lock.
  const GameRun after =
      first.RunArgs({"--headless", "--frames", "5", "--data-dir", first.DataDir().string()});
  EXPECT_EQ(after.exitCode, 0) << after.errors;
}

// Waits for the game to end, at most `limit`; its wait status, or nullopt when it did not.
std::optional<int> WaitForExit(pid_t pid, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child is still running, so only a match with `pid`
    // means it has ended.
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A game that outlasts the limit is killed and reaped here, so it does not linger and hold its
  // data directory.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return std::nullopt;
}

// Waits until the game's log holds `text`; false after `limit`.
bool WaitForLog(const fs::path& errors, const std::string& text, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (ReadText(errors).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(Robustness, TermIntAndHupEndTheGameCleanlyWithTheirExitCode) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    GameLaunch game;
    const fs::path errors = game.Dir() / "stderr.txt";
    const pid_t pid = Start(PlayArgs(game.DataDir(), 5), errors);
    // The first saved line shows that the game is in play with its store open, so the signal lands
    // mid-run and not during the start.
    ASSERT_TRUE(WaitForLog(errors, "progress store: saved", std::chrono::seconds(60))) << ReadText(errors);
    kill(pid, signal);
    const std::optional<int> status = WaitForExit(pid, std::chrono::seconds(30));
    ASSERT_TRUE(status) << "the game did not end after the signal";
    // A signal's default action would end the process without an exit code. The game has to catch
    // it and return 128 plus its number: 143 for SIGTERM, 130 for SIGINT, 129 for SIGHUP.
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by the signal itself, not by the game";
    EXPECT_EQ(WEXITSTATUS(*status), 128 + signal);
    const std::string log = ReadText(errors);
    EXPECT_NE(log.find("ended by " + std::string(signal == SIGTERM  ? "SIGTERM"
                                                 : signal == SIGINT ? "SIGINT"
                                                                    : "SIGHUP")),
              std::string::npos)
        << log;
    // Closed as a quit closes it: whole, with every value the game logged as saved.
    Values stored;
    EXPECT_EQ(ReadStore(game.DataDir() / "progress.sqlite3", stored), "ok");
    for (const auto& [key, value] : SavedValues(log)) EXPECT_EQ(stored[key], value) << key;
    EXPECT_FALSE(fs::exists(game.DataDir() / "progress.sqlite3-wal") &&
                 fs::file_size(game.DataDir() / "progress.sqlite3-wal") > 0)
        << "a closed store leaves no journal to replay";
  }
}

TEST(Robustness, ADataDirectoryRemovedWhilePlayingIsMadeAgainAtTheNextWrite) {
  GameLaunch game;
  const fs::path errors = game.Dir() / "stderr.txt";
  const pid_t pid = Start(PlayArgs(game.DataDir(), 6), errors);
  ASSERT_TRUE(WaitForLog(errors, "progress store: saved", std::chrono::seconds(60))) << ReadText(errors);
  // The running game keeps its open handles to the deleted files, so the loss shows only when it
  // looks at the path again.
  fs::remove_all(game.DataDir());
  const bool noticed =
      WaitForLog(errors, "was removed or replaced while the game ran", std::chrono::seconds(60));
  // Let the write that noticed finish before asking the game to end.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const GameRun second = game.RunArgs({"--headless", "--frames", "5", "--data-dir", game.DataDir().string()});
  EXPECT_EQ(second.exitCode, 1) << "the lock is taken again in the new directory: " << second.errors;
  kill(pid, SIGTERM);
  const std::optional<int> status = WaitForExit(pid, std::chrono::seconds(30));
  // Checked only now, although known earlier, so that a failure does not leave the game running.
  ASSERT_TRUE(noticed) << ReadText(errors);
  ASSERT_TRUE(status && WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 128 + SIGTERM) << ReadText(errors);
  // Made again with everything the game held, not only what came after the loss.
  Values stored;
  ASSERT_EQ(ReadStore(game.DataDir() / "progress.sqlite3", stored), "ok");
  // The log covers the whole run, so this includes values saved before the directory was removed.
  const Values logged = SavedValues(ReadText(errors));
  ASSERT_FALSE(logged.empty());
  for (const auto& [key, value] : logged) EXPECT_EQ(stored[key], value) << key;
}

// A small tmpfs of our own, where root may mount one.
class SmallDisk {
 public:
  explicit SmallDisk(const fs::path& at) : at_(at) {
    fs::create_directories(at);
    // Without root, or when the mount command fails, mounted_ stays false and the test skips
    // itself.
    if (geteuid() == 0)
      mounted_ =
          std::system(("mount -t tmpfs -o size=512k tmpfs '" + at.string() + "' 2>/dev/null").c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) std::system(("umount '" + at_.string() + "'").c_str());
  }
  bool Mounted() const { return mounted_; }
  // Leaves about `bytes` free.
  void FillLeaving(std::uintmax_t bytes) {
    const std::uintmax_t free = fs::space(at_).available;
    // With 400 KiB available and 40 KiB to leave, the filler takes 360 KiB. If less than that is
    // free already, the filler is empty.
    std::ofstream(at_ / "filler", std::ios::binary) << std::string(free > bytes ? free - bytes : 0, 'f');
  }
  void Empty() { fs::remove(at_ / "filler"); }

 private:
  fs::path at_;
  bool mounted_ = false;
};

TEST(Robustness, AFullDiskMidPlayIsNeverSilentAndLosesNothingSaved) {
  GameLaunch game;
  // Declared after `game`, so it is destroyed first and the tmpfs is unmounted before the
  // destructor of `game` runs.
  SmallDisk disk(game.Dir() / "disk");
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root and mount rights)";
  const fs::path data = game.Dir() / "disk" / "data";
  // The store is created while there is still room, so the later run meets the full disk in play
  // and not while making its files.
  const GameRun fresh =
      game.RunArgs({"--headless", "--frames", "5", "--now", kNow, "--data-dir", data.string()});
  ASSERT_EQ(fresh.exitCode, 0) << fresh.errors;
  disk.FillLeaving(40 * 1024);
  const GameRun full = game.RunArgs({"--headless", "--autoplay", "--verbose", "--frames", "12000", "--seed",
                                     "3", "--now", kNow, "--data-dir", data.string()});
  // Whether a write fails depends on how much the run needs, so both endings are accepted, but a
  // failed save must give exit code 1 and say why.
  const bool failedWrite = full.errors.find("cannot save progress") != std::string::npos;
  if (failedWrite) {
    EXPECT_EQ(full.exitCode, 1) << full.errors;
    EXPECT_NE(full.errors.find("full"), std::string::npos) << full.errors;
    EXPECT_NE(full.errors.find("progress not saved"), std::string::npos) << full.errors;
  } else {
    EXPECT_TRUE(full.exitCode == 0 || full.errors.find("cannot be written") != std::string::npos)
        << full.errors;
  }
  EXPECT_FALSE(fs::exists(data / "trusted-clock.tmp")) << "the anchor's temporary is never left behind";
  // Space is freed before the store is read, since recovering a journal may itself need to write.
  disk.Empty();
  Values stored;
  EXPECT_EQ(ReadStore(data / "progress.sqlite3", stored), "ok");
  for (const auto& [key, value] : SavedValues(full.errors)) {
    EXPECT_TRUE(stored.count(key)) << key;
    // The lookup is guarded because operator[] would insert a missing key as 0 and add a second,
    // misleading failure.
    if (stored.count(key)) {
      EXPECT_EQ(stored[key], value) << key;
    }
  }
}

TEST(Robustness, AReadOnlyStoreFileIsRefusedAtStartByName) {
  GameLaunch game;
  const GameRun fresh = game.Run(5, 1);
  ASSERT_EQ(fresh.exitCode, 0) << fresh.errors;
  const fs::path store = game.DataDir() / "progress.sqlite3";
  // Root ignores permission bits, so the next run is made as another user; where that cannot be
  // done, `skip` carries the reason.
  fs::permissions(store, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::string skip;
  const GameRun run =
      game.RunArgsAsNobody({"--headless", "--frames", "5", "--data-dir", game.DataDir().string()}, &skip);
  if (!skip.empty()) GTEST_SKIP() << skip;
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find(store.string()), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("read-only"), std::string::npos) << run.errors;
}

TEST(Robustness, AnAnchorFarInTheFutureIsKeptAsideAndReplaced) {
  GameLaunch game;
  fs::create_directories(game.DataDir());
  // The anchor is planted before the first start, hence the directory made by hand. 2199 lies far
  // beyond the one-year margin named in the message expected below.
  std::ofstream(game.DataDir() / "trusted-clock") << "7226582400000\n";  // 2199
  const GameRun run = game.Run(5, 1, {"--now", kNow, "--verbose"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  bool keptAside = false;
  // Only the start of the name is compared (rfind at position 0), as the test does not rely on
  // what follows "damaged-".
  for (const auto& entry : fs::directory_iterator(game.DataDir()))
    keptAside |= entry.path().filename().string().rfind("trusted-clock.damaged-", 0) == 0;
  EXPECT_TRUE(keptAside);
  EXPECT_NE(run.errors.find("more than a year ahead"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace upshot::e2e

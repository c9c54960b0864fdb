// Something other than a file where the game reads or writes one: a directory, a FIFO, a
// device. Each gets one line naming it and the game's usual answer for that file; none
// blocks the game (every run is bounded by a time limit) or is opened as what it is not.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace upshot::e2e {
namespace {

namespace fs = std::filesystem;

struct Kind {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* said;  // how the game names it
};

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"a directory", [](const fs::path& p) { fs::create_directories(p); }, "is a directory, not a file"},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "is a FIFO, not a file"},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "is a device, not a file"},
  };
  return kinds;
}

// One place the game reads or writes, and what it does with something odd there.
struct Place {
  const char* name;
  const char* path;                // under the launch's directory
  std::vector<std::string> flags;  // "@" stands for the path
  int exitCode;
  const char* aside;  // the prefix of the name it is moved aside to, or "" when left alone
};

TEST(OddFiles, EachPlaceTheGameReadsNamesTheOddFileAndGivesItsUsualAnswer) {
  const Place places[] = {
      // Damage: moved aside, a fresh one started, the game plays.
      {"store", "data/progress.sqlite3", {}, 0, "progress.sqlite3.damaged-"},
      {"store's journal", "data/progress.sqlite3-wal", {}, 0, "progress.sqlite3.damaged-"},
      {"trusted clock's anchor", "data/trusted-clock", {}, 0, "trusted-clock.damaged-"},
      // Settings: named, the defaults kept, the thing left where it is.
      {"settings", "data/settings.json", {}, 0, ""},
      // A script or recording that cannot be one: refused before the game starts.
      {"script", "in.json", {"--script", "@"}, 2, ""},
      {"recording", "in.json", {"--replay", "@"}, 2, ""},
      // Where the game writes: refused, never replaced.
      {"screenshot", "shot.png", {"--screenshot", "@"}, 1, ""},
      {"record", "out.json", {"--record", "@"}, 2, ""},
  };
  for (const Place& place : places) {
    for (const Kind& kind : Kinds()) {
      SCOPED_TRACE(std::string(place.name) + " is " + kind.name);
      GameLaunch game;
      game.TimeLimit(60);
      const fs::path path = game.Dir() / place.path;
      fs::create_directories(game.DataDir());
      kind.make(path);
      const fs::file_type type = fs::symlink_status(path).type();
      std::vector<std::string> args = {"--headless", "--frames", "5", "--data-dir", game.DataDir().string()};
      for (const std::string& flag : place.flags) args.push_back(flag == "@" ? path.string() : flag);
      const GameRun run = game.RunArgs(args);

      EXPECT_EQ(run.exitCode, place.exitCode) << run.errors;
      EXPECT_NE(run.errors.find(path.string()), std::string::npos) << run.errors;
      EXPECT_NE(run.errors.find(kind.said), std::string::npos) << run.errors;
      if (*place.aside == '\0') {
        EXPECT_EQ(fs::symlink_status(path).type(), type) << "left as it was";
      } else {
        int aside = 0;
        for (const auto& entry : fs::directory_iterator(path.parent_path())) {
          if (entry.path().filename().string().rfind(place.aside, 0) == 0) {
            ++aside;
            EXPECT_EQ(entry.symlink_status().type(), type) << "moved as it was, never opened";
          }
        }
        EXPECT_EQ(aside, 1) << run.errors;
      }
    }
  }
}

// A file the player may not read is not damage: the game stops by name and moves nothing.
TEST(OddFiles, AStoreOrAnchorThePlayerCannotReadExitsOneAndIsLeftAlone) {
  for (const char* name : {"progress.sqlite3", "trusted-clock"}) {
    SCOPED_TRACE(name);
    GameLaunch game;
    game.TimeLimit(60);
    ASSERT_EQ(game.Run(5, 1).exitCode, 0);
    const fs::path file = game.DataDir() / name;
    ASSERT_TRUE(fs::exists(file));
    fs::permissions(file, fs::perms::owner_write);
    std::string skip;
    const GameRun run =
        game.RunArgsAsNobody({"--headless", "--frames", "5", "--data-dir", game.DataDir().string()}, &skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_NE(run.errors.find(file.string()), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("ermission denied"), std::string::npos) << run.errors;
    for (const auto& entry : fs::directory_iterator(game.DataDir()))
      EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(fs::is_regular_file(file));
  }
}

}  // namespace
}  // namespace upshot::e2e

// The settlements in whole-game runs: the pilot wins or loses a level headless, and the stored
// progress and the scene asked for show what the victory and defeat settlements did.

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace upshot::e2e {
namespace {

/// The run went on to the boss scene, or asked for it (a game without one logs that it has none).
bool AskedForBoss(const GameRun& run) {
  return run.dump.value("scene", "") == "Boss" || run.errors.find("no scene named \"Boss\"") != std::string::npos;
}

GameRun AutoplayFrom(int level, uint64_t seed, uint64_t frames) {
  GameLaunch game;
  game.Store({{"MapLevel", level}});
  return game.Run(frames, seed, {"--autoplay", "--verbose"});
}

TEST(Settlements, AVictoryAtLevelNineStoresLevelTenAndAsksForTheBoss) {
  // About 15 s of climbing, 5 s of settlement and the 2 s of the next-level path.
  constexpr uint64_t kFrames = 2400;
  std::vector<std::future<GameRun>> runs;
  for (uint64_t seed = 1; seed <= 6; ++seed)
    runs.push_back(std::async(std::launch::async, [seed] { return AutoplayFrom(9, seed, kFrames); }));
  int wins = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    const GameRun run = runs[i].get();
    SCOPED_TRACE("seed " + std::to_string(i + 1));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const bool won = run.errors.find("pilot: level 9 won") != std::string::npos;
    if (!won) {
      EXPECT_EQ(run.dump["store"].value("MapLevel", 1), 9) << "a defeat keeps the level";
      EXPECT_FALSE(AskedForBoss(run));
      continue;
    }
    ++wins;
    EXPECT_EQ(run.dump["store"]["MapLevel"], 10);
    EXPECT_TRUE(AskedForBoss(run)) << run.errors;
  }
  EXPECT_GE(wins, 2);
}

}  // namespace
}  // namespace upshot::e2e

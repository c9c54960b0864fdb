// The settlements in whole-game runs: the pilot wins or loses a level headless, and the stored
// progress and the scene asked for show what the victory and defeat settlements did.

#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <future>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "e2e/game_run.h"

namespace upshot::e2e {
namespace {

/// The run went on to the boss scene, or asked for it (a game without one logs that it has none).
bool AskedForBoss(const GameRun& run) {
  return run.dump.value("scene", "") == "Boss" ||
         run.errors.find("no scene named \"Boss\"") != std::string::npos;
}

GameRun AutoplayFrom(int level, uint64_t seed, uint64_t frames, std::vector<std::string> extra = {}) {
  GameLaunch game;
  game.Store({{"MapLevel", level}});
  extra.insert(extra.end(), {"--autoplay", "--verbose"});
  return game.Run(frames, seed, extra);
}

/// The levels the pilot won or lost, in order: true for a win.
std::vector<bool> Outcomes(const GameRun& run) {
  static const std::regex outcome(R"(pilot: level \d+ (won|lost))");
  std::vector<bool> won;
  for (std::sregex_iterator m(run.errors.begin(), run.errors.end(), outcome), end; m != end; ++m)
    won.push_back((*m)[1] == "won");
  return won;
}

/// The store's day key of the advert task, or 0 when it was never counted.
int WatchTask(const GameRun& run) {
  for (const auto& [key, value] : run.dump["store"].items())
    if (key.rfind("WatchTask", 0) == 0) return value.get<int>();
  return 0;
}

/// Autoplay from level 1 in which the pilot watches the double-coins advert at its victory.
GameRun AutoplayDoubling(uint64_t seed, uint64_t frames, std::vector<std::string> extra = {}) {
  const ScopedEnv doubles("UPSHOT_PILOT_DOUBLE", "1");
  return AutoplayFrom(1, seed, frames, std::move(extra));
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
    // A defeat and a second attempt may leave too few frames for the way on; those runs only
    // show that a defeat keeps the level.
    const std::vector<bool> outcomes = Outcomes(run);
    ASSERT_FALSE(outcomes.empty()) << run.errors;
    if (outcomes != std::vector<bool>{true}) {
      if (outcomes == std::vector<bool>{false}) {
        EXPECT_EQ(run.dump["store"].value("MapLevel", 1), 9) << "a defeat keeps the level";
        EXPECT_FALSE(AskedForBoss(run));
      }
      continue;
    }
    ++wins;
    EXPECT_EQ(run.dump["store"]["MapLevel"], 10);
    EXPECT_TRUE(AskedForBoss(run)) << run.errors;
  }
  EXPECT_GE(wins, 1);  // seed 1; the others lose their first attempt at level 9
}

// Level 1 is won by frame 700 or so with every seed the pilot tests use; by frame 1500 the
// settlement is behind it, the advert included, and level 2 is under way but not yet won.
constexpr uint64_t kOneVictory = 1500;

TEST(Settlements, AWatchedAdvertDoublesTheCoinsAndAShowingClosedEarlyGrantsNothing) {
  const GameRun plain = AutoplayFrom(1, 1, kOneVictory);
  const GameRun doubled = AutoplayDoubling(1, kOneVictory);
  const GameRun closedEarly = AutoplayDoubling(1, kOneVictory, {"--ads-close-early"});
  for (const GameRun* run : {&plain, &doubled, &closedEarly}) {
    ASSERT_EQ(run->exitCode, 0) << run->errors;
    ASSERT_EQ(Outcomes(*run), std::vector<bool>{true}) << run->errors;
    EXPECT_EQ(run->dump["store"]["MapLevel"], 2);
  }
  const int coins = plain.dump["store"].value("TotalCoin", 0);
  ASSERT_GT(coins, 0) << "the pilot picks up coins on level 1";
  EXPECT_EQ(WatchTask(plain), 0);

  EXPECT_EQ(doubled.dump["store"]["TotalCoin"], 2 * coins);
  EXPECT_EQ(WatchTask(doubled), 1);
  EXPECT_EQ(doubled.dump["ads"]["rewardedLoads"], 2) << "a fresh advert asked for after the showing";

  EXPECT_EQ(closedEarly.dump["store"]["TotalCoin"], coins) << "the plain credit of the next level";
  EXPECT_EQ(WatchTask(closedEarly), 0);
  EXPECT_EQ(closedEarly.dump["ads"]["rewardedLoads"], 2);
}

TEST(Settlements, TheThirdVictorySinceTheSceneLoadShowsAnInterstitialFromLevelFiveOn) {
  // Three victories from level 3 end at level 5 (the next level 6 is above 5); from level 2 they
  // end at level 4.
  struct Case {
    int from;
    int interstitials;
  };
  // A seed at which the pilot wins three levels in a row from both: what is counted is the
  // victories, so any such seed tells.
  constexpr uint64_t kSeed = 7;
  for (const Case c : {Case{3, 1}, Case{2, 0}}) {
    SCOPED_TRACE("from level " + std::to_string(c.from));
    const GameRun run = AutoplayFrom(c.from, kSeed, 4800);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<bool> outcomes = Outcomes(run);
    ASSERT_GE(outcomes.size(), 3u) << run.errors;
    ASSERT_EQ(std::vector<bool>(outcomes.begin(), outcomes.begin() + 3), std::vector<bool>(3, true))
        << run.errors;
    EXPECT_EQ(run.dump["ads"]["interstitialLoads"], c.interstitials);
  }
}

}  // namespace
}  // namespace upshot::e2e

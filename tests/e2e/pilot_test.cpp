// The built-in pilot (--autoplay) playing whole levels headless: the split line brings the
// second batch, the finish line clears the level, and level 1 is won across seeds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <regex>
#include <string>
#include <vector>

#include "e2e/game_run.h"
#include "scenes/main_tuning.h"

namespace upshot::e2e {
namespace {

constexpr uint64_t kLevelFrames = 3000;  // 50 s at 60 fps: the pilot needs about 10 s for level 1

/// Plays `seed` with the pilot in a launch of its own; the dump after `frames` frames.
GameRun Autoplay(uint64_t seed, uint64_t frames, int level = 1, std::vector<std::string> extra = {}) {
  GameLaunch game;
  if (level != 1) game.Store({{"MapLevel", level}});
  extra.push_back("--autoplay");
  return game.Run(frames, seed, extra);
}

TEST(Pilot, ClimbingPastTheSplitLineBringsTheLastBatch) {
  // Level 1 is 11 rows: the first batch of 5, then the remaining 6 when the character crosses
  // the split line half way up the first batch; the finish line then waits above row 11.
  const GameRun run = Autoplay(1, 300);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_TRUE(run.dump["isStart"].get<bool>()) << "the pilot should still be climbing at frame 300";
  const nlohmann::json& level = run.dump["level"];
  EXPECT_EQ(level["waveCount"], 0);
  EXPECT_FLOAT_EQ(level["beginPositionY"].get<float>(), 10 + 11 * main_tuning::kRowIntervalFirst);
  EXPECT_GE(level["spawned"].get<int>(), 2 + 11);
  EXPECT_LE(level["spawned"].get<int>(), 2 + 11 * 3);
  EXPECT_GT(run.dump["player"]["y"].get<float>(), 20);  // past the split line
  EXPECT_LT(run.dump["hud"]["bulletCount"].get<int>(), 10);  // it got there by shooting
}

TEST(Pilot, WinsLevelOneInNineOfTenSeeds) {
  std::vector<std::future<GameRun>> runs;
  for (uint64_t seed = 1; seed <= 10; ++seed)
    runs.push_back(std::async(std::launch::async, [seed] { return Autoplay(seed, kLevelFrames, 1, {"--verbose"}); }));
  int wins = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    const GameRun run = runs[i].get();
    SCOPED_TRACE("seed " + std::to_string(i + 1));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    if (!WonLevel(run.dump, 1)) continue;
    ++wins;
    // Won through the finish line and the victory settlement: the pilot has taken the next level.
    EXPECT_NE(run.errors.find("pilot: level 1 won"), std::string::npos);
    EXPECT_GE(run.dump["store"]["MapLevel"].get<int>(), 2);
  }
  EXPECT_GE(wins, 9);
}

TEST(Pilot, ClimbsLevelAfterLevelAndRestartsAfterADefeat) {
  // With this seed the pilot loses level 5 once on its way up: every defeat is followed by a
  // restart of that level and every victory by the next level, all in one process.
  const GameRun run = Autoplay(7, 10000, 1, {"--verbose"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::regex outcome(R"(pilot: level (\d+) (won|lost))");
  std::vector<std::pair<int, bool>> levels;
  for (std::sregex_iterator m(run.errors.begin(), run.errors.end(), outcome), end; m != end; ++m)
    levels.push_back({std::stoi((*m)[1]), (*m)[2] == "won"});
  ASSERT_GE(levels.size(), 3u) << run.errors;
  EXPECT_EQ(levels.front().first, 1);
  EXPECT_TRUE(std::any_of(levels.begin(), levels.end(), [](const auto& l) { return !l.second; })) << run.errors;
  for (size_t i = 1; i < levels.size(); ++i) {
    const auto [before, won] = levels[i - 1];
    EXPECT_EQ(levels[i].first, won ? before + 1 : before) << "run " << i;
  }
}

// The balance table behind the tuning of the "Main" scene, levels 1 to 8 over 10 seeds: the
// quick pilot's wins, and the pilot at a person's pace (UPSHOT_PILOT_HUMAN=1) for how long a
// level takes and how close the magma comes. Too slow for every test run; run it by hand with
//   test_e2e --gtest_filter=Pilot.DISABLED_BalanceTable --gtest_also_run_disabled_tests
TEST(Pilot, DISABLED_BalanceTable) {
  const std::regex outcome(R"(pilot: level (\d+) (won|lost) after (\d+) frames \(([\d.]+) s of game time, magma ([-\d.e+]+) below)");
  struct Batch {
    int wins = 0;
    std::vector<double> seconds, frames, margins;
  };
  auto play = [&](int level, bool human) {
    // The launches inherit the environment; it is set only while no launch runs.
    if (human) setenv("UPSHOT_PILOT_HUMAN", "1", 1);
    std::vector<std::future<GameRun>> runs;
    for (uint64_t seed = 1; seed <= 10; ++seed)
      runs.push_back(std::async(std::launch::async, [seed, level] {
        return Autoplay(seed, 4 * kLevelFrames, level, {"--verbose"});
      }));
    Batch batch;
    for (auto& r : runs) {
      const GameRun run = r.get();
      std::smatch m;
      if (!std::regex_search(run.errors, m, outcome)) continue;
      batch.margins.push_back(std::stod(m[5]));
      if (m[2] != "won") continue;
      ++batch.wins;
      batch.frames.push_back(std::stod(m[3]));
      batch.seconds.push_back(std::stod(m[4]));
    }
    unsetenv("UPSHOT_PILOT_HUMAN");
    return batch;
  };
  auto median = [](std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  for (int level = 1; level <= 8; ++level) {
    const Batch quick = play(level, false);
    const Batch human = play(level, true);
    std::printf("level %d: quick pilot won %d/10 | at a person's pace won %d/10, median %.1f s of game time "
                "(%.0f s at 60 fps), magma %.1f below at the closest (median)\n",
                level, quick.wins, human.wins, median(human.seconds), median(human.frames) / 60,
                median(human.margins));
  }
}

}  // namespace
}  // namespace upshot::e2e

// Stored numbers that make no sense for their key are played as the nearest sound value, with
// one warning line, and the dump shows what the run is doing.

#include <gtest/gtest.h>

#include "e2e/game_run.h"

namespace upshot::e2e {
namespace {

// Starts headless games from a prepared store or script and checks the state dump and stderr they
// leave. Each case has its own GameLaunch, so stored values do not carry over. Count tells how
// often a word occurs in the log; it resumes one character after each hit, so overlapping matches
// count too.
int Count(const std::string& text, const std::string& word) {
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

TEST(StoredValues, ALevelOrBalanceOutOfRangeIsReadAsTheNearestSoundOne) {
  const struct {
    int storedLevel;
    int playedLevel;
  } cases[] = {{0, 1}, {-5, 1}, {-2147483647 - 1, 1}, {2147483647, 99999}};
  // -5 is played as level 1 and 2147483647 as 99999, while the balance of -40 reads as 0 in each
  // case.
  for (const auto& c : cases) {
    GameLaunch launch;
    launch.Store({{"MapLevel", c.storedLevel}, {"TotalCoin", -40}}).Script(StartScript());
    const GameRun run = launch.Run(30, 1);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.dump["mapLevel"], c.playedLevel) << c.storedLevel;
    EXPECT_EQ(run.dump["scene"], "Main") << "the play button starts the level, no boss: " << c.storedLevel;
    EXPECT_TRUE(run.dump["isStart"].get<bool>()) << c.storedLevel;
    EXPECT_EQ(run.dump["totalCoin"], 0);
    // The key may appear once in the whole of stderr, so a repeated warning fails.
    EXPECT_EQ(Count(run.errors, "MapLevel"), 1) << run.errors;
    EXPECT_EQ(Count(run.errors, "TotalCoin"), 1) << run.errors;
  }
}

TEST(StoredValues, TheDumpShowsTheStepTheLayerTheAimAndTheLanguage) {
  GameLaunch launch;
  // The press has no release, so the character is still aiming when the run ends at frame 25.
  launch.Script(StartScript() + R"(, {"frame": 20, "down": [540, 600]})");
  const GameRun run = launch.Run(25, 1, {"--system-language", "ChineseTraditional"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NEAR(run.dump["physicsStep"].get<double>(), 0.002, 1e-6) << "bullet time cuts the step once";
  EXPECT_EQ(run.dump["player"]["layer"], "Player");
  EXPECT_TRUE(run.dump["player"]["isRotate"].get<bool>());
  EXPECT_EQ(run.dump["language"], "ChineseTraditional");
}

}  // namespace
}  // namespace upshot::e2e

// Scripted headless games: the start of level 1, the first jump, bullet time and a shot, death
// in the magma, and a pinned final state of a short scripted run.

#include "scenes/main_tuning.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "e2e/game_run.h"

namespace upshot::e2e {
namespace {

TEST(WholeGame, LevelOneWaitsLaidOutUntilTheFirstJump) {
  // The hint is tapped in frame 10: the run is on, but the character only jumps next frame.
  GameLaunch game;
  const GameRun run = game.Script(StartScript(5, 10)).Run(10, 1);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const nlohmann::json& level = run.dump["level"];
  // 11 rows: the first batch of 5 above the opening gold row of two at height 10.
  EXPECT_EQ(level["waveCount"], 6);
  EXPECT_FLOAT_EQ(level["beginPositionY"].get<float>(), 10 + 5 * main_tuning::kRowIntervalFirst);
  // The gauge measures the rows at the level's own spacing, so it fills at the finish line.
  EXPECT_FLOAT_EQ(level["totalDistance"].get<float>(), 11 * main_tuning::kRowIntervalFirst + 12);
  const int spawned = level["spawned"];
  EXPECT_GE(spawned, 2 + 5 * 1);
  EXPECT_LE(spawned, 2 + 5 * 3);
  EXPECT_EQ(level["active"], spawned);
  EXPECT_TRUE(run.dump["isStart"].get<bool>());
  EXPECT_EQ(run.dump["player"]["actionType"], "Ready");
  EXPECT_FLOAT_EQ(run.dump["player"]["y"].get<float>(), 0);
  EXPECT_EQ(run.dump["hud"]["bulletCount"], 10);
  EXPECT_EQ(run.dump["hud"]["healthCount"], 3);
}

TEST(WholeGame, FirstJumpComesOnTheFrameAfterTheHint) {
  GameLaunch game;
  const GameRun run = game.Script(StartScript(5, 10)).Run(11, 1);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // One frame of a jump of 20 units a second: up, but by less than two frames' worth.
  const float y = run.dump["player"]["y"];
  EXPECT_GT(y, 0);
  EXPECT_LT(y, 20.0f / 60 * 2);
  EXPECT_EQ(run.dump["player"]["actionType"], "Fly");
  EXPECT_FLOAT_EQ(run.dump["timeScale"].get<float>(), 1);
}

TEST(WholeGame, HoldingAimsInBulletTimeAndReleasingFires) {
  // Pressed below the character at frame 60, released at 66.
  const std::string script =
      StartScript() + R"(, {"frame": 60, "down": [600, 1500]}, {"frame": 66, "up": [600, 1500]})";
  struct Case {
    uint64_t frames;
    float timeScale;
    int bullets;
    const char* action;
  };
  for (const Case& c : {Case{65, 0.1f, 10, "ShootReady"}, Case{67, 1, 9, "Shoot"}}) {
    SCOPED_TRACE(c.frames);
    GameLaunch game;
    const GameRun run = game.Script(script).Run(c.frames, 1);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NEAR(run.dump["timeScale"].get<float>(), c.timeScale, 1e-6);
    EXPECT_EQ(run.dump["hud"]["bulletCount"], c.bullets);
    EXPECT_EQ(run.dump["player"]["actionType"], c.action);
    EXPECT_TRUE(run.dump["isStart"].get<bool>());
  }
}

TEST(WholeGame, MagmaKillsACharacterThatNeverShoots) {
  // After the first jump the ground sinks away; without a shot the character falls into the
  // magma, which has no shield to stop it (once the first-run guide is behind the player).
  GameLaunch game;
  game.Store({{"FirstRunGuide", 1}});
  const GameRun run = game.Script(StartScript()).Run(400, 1);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_FALSE(run.dump["player"]["active"].get<bool>());
  EXPECT_FALSE(run.dump["isStart"].get<bool>());
  EXPECT_FALSE(run.dump["player"]["isProtected"].get<bool>());
  EXPECT_LT(run.dump["player"]["y"].get<float>(), 0);
  EXPECT_EQ(run.dump["hud"]["healthCount"], 3);  // no hit did it
}

// A fresh install's first level teaches: the magma waits under a player who has not fired
// yet and throws a fall back up, with the advice by the ball; the first shot ends the guide
// for good, and the next launch's magma rises and kills as ever. Skipping ends it too.
TEST(WholeGame, TheFirstRunGuideHoldsTheMagmaUntilTheFirstShotOncePerInstall) {
  const std::string guide = std::string(ui_names::kGuideHint);
  GameLaunch game;
  GameRun run = game.Script(StartScript()).Run(600, 1);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(run.dump["player"]["active"].get<bool>()) << "the waiting magma throws the fall back up";
  EXPECT_TRUE(run.dump["isStart"].get<bool>());
  EXPECT_EQ(run.dump["store"].value("FirstRunGuide", 0), 0);

  // A press below the ball and its release: the first shot.
  run = game.Script(StartScript() +
                    R"(, {"frame": 300, "down": [540, 1600]}, {"frame": 310, "up": [540, 1600]})")
            .Run(330, 1);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.dump["store"].value("FirstRunGuide", 0), 1);

  run = game.Script(StartScript()).Run(600, 1);
  EXPECT_FALSE(run.dump["player"]["active"].get<bool>())
      << "learned: the magma takes a ball that never fires";

  GameLaunch skipper;
  run =
      skipper
          .Script(StartScript() + R"(, {"frame": 40, "tap": ")" + std::string(ui_names::kGuideSkip) + R"("})")
          .Run(600, 1);
  EXPECT_EQ(run.dump["store"].value("FirstRunGuide", 0), 1);
  EXPECT_FALSE(run.dump["player"]["active"].get<bool>()) << "skipped: the magma rises and kills";
}

// A short fixed-seed run with a few shots, boiled down to numbers rounded to 3 decimals and
// hashed, so that any change of behaviour shows here. When a change is meant (a retuned
// scene, a fixed bug), run `test_e2e --gtest_filter=WholeGame.PinnedScriptedRun`, check that
// the printed state is plausible and copy the printed hash into kPinnedHash.
constexpr uint64_t kPinnedHash = 0xe18c479daaa00418ull;

std::string PinnedState(const nlohmann::json& d) {
  char text[512];
  const nlohmann::json& p = d["player"];
  const nlohmann::json& l = d["level"];
  std::snprintf(text, sizeof text,
                "frame=%d time=%.3f start=%d x=%.3f y=%.3f action=%s bullets=%d health=%d coins=%d "
                "spawned=%d active=%d wave=%d top=%.3f",
                d["frame"].get<int>(), d["time"].get<double>(), d["isStart"].get<bool>(),
                p["x"].get<double>(), p["y"].get<double>(), p["actionType"].get<std::string>().c_str(),
                d["hud"]["bulletCount"].get<int>(), d["hud"]["healthCount"].get<int>(),
                d["collectedCoin"].get<int>(), l["spawned"].get<int>(), l["active"].get<int>(),
                l["waveCount"].get<int>(), l["beginPositionY"].get<double>());
  return text;
}

uint64_t Fnv1a(const std::string& text) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
  return hash;
}

TEST(WholeGame, PinnedScriptedRun) {
  const std::string shots = R"(, {"frame": 60, "down": [420, 1500]}, {"frame": 64, "up": [420, 1500]})"
                            R"(, {"frame": 110, "down": [700, 1550]}, {"frame": 114, "up": [700, 1550]})"
                            R"(, {"frame": 160, "down": [540, 1600]}, {"frame": 163, "up": [540, 1600]})";
  GameLaunch game;
  const GameRun run = game.Script(StartScript() + shots).Run(240, 7);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_TRUE(run.dump["player"].is_object());
  const std::string state = PinnedState(run.dump);
  char hash[32];
  std::snprintf(hash, sizeof hash, "0x%016llx", static_cast<unsigned long long>(Fnv1a(state)));
  EXPECT_EQ(Fnv1a(state), kPinnedHash) << "state now: " << state << "\nhash now:  " << hash;
}

}  // namespace
}  // namespace upshot::e2e

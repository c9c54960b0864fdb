// The boss level as the player meets it: the play button at a stored tenth level opens the
// "Boss" scene, and the pilot beats the boss there and claims the box by advert (or, when the
// advert closes early, skips it).

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace upshot::e2e {
namespace {

// 70 s at 60 fps: the pilot needs 15 to 55 s, and a late win still opens its box and claims
// it by advert before the dump.
constexpr uint64_t kFightFrames = 4200;

/// Today's progress of a daily task in the dump's store (its keys end in the date).
int TaskProgress(const nlohmann::json& store, std::string_view task) {
  for (const auto& [key, value] : store.items())
    if (key.rfind(task, 0) == 0 && value.is_number_integer()) return value.get<int>();
  return 0;
}

TEST(BossRun, PlayAtAStoredTenthLevelOpensTheBossScene) {
  GameLaunch game;
  game.Store({{"MapLevel", 10}})
      .Script(R"({"frame": 5, "tap": ")" + std::string(ui_names::kPlayButton) + R"("})");
  const GameRun run = game.Run(30, 1);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.dump["scene"], "Boss");
  EXPECT_EQ(run.dump["mapLevel"], 10);
  EXPECT_TRUE(run.dump["boss"]["active"].get<bool>());
  EXPECT_EQ(run.dump["boss"]["health"], 10);
}

/// The pilot's boss fights over eight seeds, each in a launch of its own.
std::vector<GameRun> Fights(const std::vector<std::string>& extra = {}) {
  std::vector<std::future<GameRun>> runs;
  for (uint64_t seed = 1; seed <= 8; ++seed)
    runs.push_back(std::async(std::launch::async, [seed, extra] {
      GameLaunch game;
      game.Store({{"MapLevel", 10}});
      std::vector<std::string> args = {"--scene", "Boss", "--autoplay"};
      args.insert(args.end(), extra.begin(), extra.end());
      return game.Run(kFightFrames, seed, args);
    }));
  std::vector<GameRun> done;
  for (auto& run : runs) done.push_back(run.get());
  return done;
}

/// Checks a fight the pilot won and says whether it did. A won fight ends with the box, then
/// the victory settlement, whose next level takes the pilot back to "Main" at level 11.
bool Won(const GameRun& run, int skinKey) {
  if (run.dump["scene"] == "Boss") {
    const nlohmann::json& boss = run.dump["boss"];
    if (boss["active"].get<bool>()) return false;  // not beaten in time
    EXPECT_TRUE(boss["isDeath"].get<bool>());
    EXPECT_TRUE(run.dump["player"]["active"].get<bool>());
  } else {
    EXPECT_EQ(run.dump["scene"], "Main");
    // Back in "Main" at the tenth level after a defeat: not won.
    if (run.dump["mapLevel"].get<int>() == 10) return false;
    // Level 11 at least: the pilot goes on climbing once it is back.
    EXPECT_GE(run.dump["mapLevel"].get<int>(), 11);
    EXPECT_GE(run.dump["store"].value("MapLevel", -1), 11);
  }
  EXPECT_EQ(TaskProgress(run.dump["store"], "BossTask"), 1);
  EXPECT_EQ(run.dump["store"].value("Skin1", -1), skinKey);
  return true;
}

TEST(BossRun, ThePilotBeatsTheBossAndTheAdvertUnlocksTheSkin) {
  int wins = 0;
  const std::vector<GameRun> fights = Fights();
  for (size_t i = 0; i < fights.size(); ++i) {
    SCOPED_TRACE("seed " + std::to_string(i + 1));
    const GameRun& run = fights[i];
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    wins += Won(run, 1);
  }
  EXPECT_GE(wins, 3) << "the pilot beat the level-10 boss in " << wins << " of 8 seeds";
}

TEST(BossRun, AnAdvertClosedEarlyLeavesTheSkinRevealedAndTheBoxIsSkipped) {
  int wins = 0;
  for (const GameRun& run : Fights({"--ads-close-early"})) {
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    wins += Won(run, 0);
  }
  EXPECT_GE(wins, 3);
}

}  // namespace
}  // namespace upshot::e2e

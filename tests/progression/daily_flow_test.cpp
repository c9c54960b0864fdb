// Today's climb played through the real "Main" scene: the start screen's button, its card, a
// defeat that keeps its height, a finish settled in the climb's own commit (never MapLevel),
// a retry that pays no second reward, and home, which puts the player's own level back.

#include "level/coin_manager.h"
#include "level/obstacle_manager.h"
#include "platform/physics/physics_world.h"  // the rig names the layers
#include "progression/daily_climb.h"
#include "progression/ui_daily_panel.h"
#include "run/ghost_racer.h"
#include "run/ghost_recorder.h"
#include "screens/ui_begin_panel.h"

#include <gtest/gtest.h>

#include "support/main_scene_rig.h"

namespace upshot {
namespace {

class DailyFlowTest : public MainSceneRig {
 protected:
  DailyFlowTest() {
    store.SetInt("FirstRunGuide", 1);  // the magma rises from the first jump
  }

  /// The card shown and popped in, ready for a press.
  void AwaitCard() {
    Until([this] { return CardOpen(); }, 120);
    ASSERT_TRUE(CardOpen());
    Frames(40);
  }
  bool CardOpen() {
    const UIDailyPanel* card = engine.FindComponent<UIDailyPanel>();
    return card && card->IsOpen();
  }
  bool Shown(std::string_view path) {
    const SceneObject* o = engine.ActiveScene()->Find(path);
    return o && o->ActiveInHierarchy();
  }
  /// Frames until `done`, at most `limit`.
  template <class Done>
  void Until(Done done, int limit = 900) {
    for (int i = 0; i < limit && !done(); ++i) Frame();
  }
  /// The first jump, once the card has gone from over the hint.
  void Jump() {
    Until([this] { return Shown(ui_names::kFirstJump) && !Shown(ui_names::kDailyPanel); }, 200);
    Tap(std::string(ui_names::kFirstJump));
    Frame();
    ASSERT_TRUE(GameManager::InRun()) << "the run is under way";
  }
};

TEST_F(DailyFlowTest, ADefeatKeepsItsHeightAFinishSettlesTheDayAndHomeBringsTheLevelBack) {
  LoadMain();
  const float levelLength = engine.FindComponent<ObstacleManager>()->totalDistance;
  const std::chrono::sys_days today = DailyClimb::Today();

  Tap(std::string(ui_names::kDailyButton));
  AwaitCard();
  Tap(std::string(ui_names::kDailyClimb));
  ASSERT_TRUE(Game().run.daily.active);
  ASSERT_TRUE(ObstacleManager::daily);
  EXPECT_EQ(ObstacleManager::daily->seed, DailyClimb::SeedFor(today));
  EXPECT_NE(engine.FindComponent<ObstacleManager>()->totalDistance, levelLength) << "the day's own rows";

  // A defeat: the ball never fires and the magma takes it.
  Jump();
  ASSERT_TRUE(GameManager::InRun());
  Until([] { return !GameManager::InRun(); });
  ASSERT_FALSE(GameManager::InRun());
  Frame();
  const std::optional<DailyClimb::Attempt> fell = DailyClimb::Best(today);
  ASSERT_TRUE(fell) << "the defeat's height is kept at once";
  EXPECT_FALSE(fell->finished);
  EXPECT_EQ(DailyClimb::Streak(), 1);

  // Again from the defeat's restart, and this time the finish line is crossed.
  Tap(std::string(ui_names::kFailRestartButton));
  Jump();
  Frames(40);
  Game().GameEnd();
  const int caught = Game().run.Coins();  // with the coins still flying
  const int reward = DailyClimb::kTuning.firstFinishCoins;
  const std::optional<DailyClimb::Attempt> best = DailyClimb::Best(today);
  ASSERT_TRUE(best && best->finished);
  EXPECT_EQ(best->centiseconds, engine.FindComponent<GhostRecorder>()->Centiseconds());
  EXPECT_FALSE(store.HasKey("MapLevel")) << "a climb never raises the level";
  EXPECT_FALSE(store.HasKey("BossBoxLevel"));
  EXPECT_FALSE(store.GetString(DailyClimb::GhostKey(today), "").empty()) << "its ghost, in the same commit";
  EXPECT_EQ(store.GetInt("TotalCoin", 0), caught + reward);
  AwaitCard();  // the climb's card, not the chapter's victory
  EXPECT_FALSE(Shown(ui_names::kSuccessSettlePanel));

  // A retry: the same rows, raced against the ghost just kept; no second reward.
  Tap(std::string(ui_names::kDailyClimb));
  Jump();
  EXPECT_TRUE(Game().run.daily.active);
  Frames(20);
  EXPECT_TRUE(engine.FindComponent<GhostRacer>()->OwnShown()) << "the first finish races along";
  const int before = store.GetInt("TotalCoin", 0);
  Game().GameEnd();
  EXPECT_EQ(store.GetInt("TotalCoin", 0), before + Game().run.Coins());
  EXPECT_EQ(DailyClimb::Streak(), 1);

  // Home: the start screen, and the player's own level laid out again.
  AwaitCard();
  Tap(std::string(ui_names::kDailyHome));
  Until([this] { return !Game().run.daily.active; }, 300);
  EXPECT_FALSE(Game().run.daily.active);
  EXPECT_FALSE(ObstacleManager::daily);
  EXPECT_FALSE(GhostRecorder::daily);
  EXPECT_FLOAT_EQ(engine.FindComponent<ObstacleManager>()->totalDistance, levelLength);
  Until([this] { return Shown(ui_names::kPlayButton); }, 300);
  EXPECT_TRUE(Shown(ui_names::kPlayButton));
  EXPECT_EQ(GameManager::Level(), 1);
}

}  // namespace
}  // namespace upshot

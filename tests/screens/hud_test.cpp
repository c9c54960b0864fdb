// The in-run HUD: bullets, the bullet-time gauge, the recovery gauge, health, the level strip
// and the height gauge.

#include "level/obstacle_manager.h"
#include "platform/input/input.h"
#include "run/run_fixture.h"
#include "screens/distance_slider.h"
#include "screens/map_level.h"
#include "screens/map_level_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace upshot {
namespace {

// The helpers go through rig on each call instead of keeping a reference, so they follow the HUD
// across repeated loads. Use them only after LoadRun has built one.
class HudTest : public RunFixture {
 protected:
  UIMainPanel& Hud() { return *rig.hud; }
  // The two gauges have similar field names: bulletTimeSlider drains while aiming, bulletSlider
  // fills towards the next bullet.
  UiSlider& TimeGauge() { return *Hud().bulletTimeSlider; }
  UiSlider& RecoveryGauge() { return *Hud().bulletSlider; }
};

// The expected bullets fit 10 plus one for every three whole levels: level 5 gives 10 + 1 = 11,
// level 6 gives 10 + 2 = 12. Health goes up by one with each level after the first, from 3.
TEST_F(HudTest, UpgradesSetTheMaximaOnTheFirstFrame) {
  struct Case {
    int bulletLevel, healthLevel;  ///< 0: not stored
    int bullets, health;
  };
  const Case cases[] = {{0, 0, 10, 3}, {2, 1, 10, 3}, {3, 2, 11, 4}, {5, 3, 11, 5}, {6, 1, 12, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Bullet " << c.bulletLevel << " Health " << c.healthLevel);
    // The store outlives each LoadRun, so the unstored case has to stay first. A zero later in the
    // table would write nothing and leave the previous case's level in force.
    if (c.bulletLevel) store.SetInt("Bullet", c.bulletLevel);
    if (c.healthLevel) store.SetInt("Health", c.healthLevel);
    LoadRun();
    Frame();
    EXPECT_EQ(Hud().MaxBulletCount(), c.bullets);
    EXPECT_EQ(Hud().BulletCount(), c.bullets);
    EXPECT_EQ(rig.bulletText->Text(), "x" + std::to_string(c.bullets));
    EXPECT_EQ(Hud().HealthCount(), c.health);
    EXPECT_EQ(rig.healthText->Text(), "x" + std::to_string(c.health));
    EXPECT_FLOAT_EQ(rig.healthBar->fillAmount, 1);
  }
}

// Level 2 health is worth 4, yet the running scene keeps 3: the maximum is taken on the first
// frame and then held. The second load reads the same store and picks it up.
TEST_F(HudTest, AnUpgradeAfterTheFirstFrameWaitsForTheNextSceneLoad) {
  LoadRun();
  Frame();
  store.SetInt("Health", 2);
  Frames(2);
  EXPECT_EQ(Hud().MaxHealthCount(), 3);
  LoadRun();
  Frame();
  EXPECT_EQ(Hud().MaxHealthCount(), 4);
}

// The recovery gauge starts at 1, so the first running frame finds a step already finished. The
// count is at its maximum and stays 10, but the step still sets isFull, empties the gauge and
// shows the marker.
TEST_F(HudTest, TheFirstRunningFrameCompletesOneRecoveryStep) {
  LoadRun();
  Frame();
  EXPECT_FALSE(Hud().isFull);
  StartRun();
  EXPECT_EQ(Hud().BulletCount(), 10);
  EXPECT_TRUE(Hud().isFull);
  EXPECT_FLOAT_EQ(RecoveryGauge().Value(), 0);
  EXPECT_TRUE(rig.bulletAdd->ActiveSelf());  // the bullet-gain marker plays once
  Frames(40);
  EXPECT_FALSE(rig.bulletAdd->ActiveSelf());
  EXPECT_FLOAT_EQ(RecoveryGauge().Value(), 0);  // stands still while full
}

// The gauge loses 0.6 a second of real time, which is 0.01 a frame at 60 frames a second, so a
// full one takes about a hundred frames. The slowed clock does not stretch this.
TEST_F(HudTest, BulletTimeNotEndedByAShotEndsOnItsHundredAndFirstFrame) {
  LoadRun();
  StartRun();
  rig.player->BulletTime();
  ASSERT_FLOAT_EQ(engine.Clock().TimeScale(), 0.1f);
  int frames = 0;
  // The cap of 200 keeps a bullet time that fails to end from hanging the test; the count below
  // then reports it.
  while (Hud().isBulletTime && frames < 200) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 101);
  // Ending has to undo all of what aiming changed: the clock returns to full speed and the body is
  // handed back to physics.
  EXPECT_FLOAT_EQ(TimeGauge().Value(), 0);
  EXPECT_FLOAT_EQ(engine.Clock().TimeScale(), 1);
  EXPECT_FALSE(rig.body->IsKinematic());
}

// The aiming window is real time: a fast display must not shorten it.
TEST_F(HudTest, BulletTimeLastsTheSameRealTimeAtAnyDisplayRate) {
  for (const float frame : {1.0f / 60, 1.0f / 144, 1.0f / 30}) {
    LoadRun();
    StartRun();
    rig.player->BulletTime();
    float seconds = 0;
    while (Hud().isBulletTime && seconds < 5) {
      Frame(frame);
      seconds += frame;
    }
    // The window can only end on a frame boundary, so it may overrun by up to one frame. The
    // tolerance of 0.04 s leaves room for the longest frame here, 1/30 s or about 0.033 s.
    EXPECT_NEAR(seconds, 1.0f / 0.6f, 0.04f) << "frame " << frame;
    EXPECT_FLOAT_EQ(engine.Clock().TimeScale(), 1);
  }
}

// Paused (time scale 0) the gauges wait, so bullet time cannot end under the pause panel.
TEST_F(HudTest, APausedGameStaysPausedWithTheGaugesWaiting) {
  LoadRun();
  StartRun();
  rig.player->BulletTime();
  Frames(10);
  const float gauge = TimeGauge().Value();
  const float recovery = RecoveryGauge().Value();
  engine.Clock().SetTimeScale(0);
  // 300 frames are about five seconds, three times the aiming window. Since that window counts
  // real time, the HUD has to hold the gauges at scale 0 explicitly; otherwise the end of bullet
  // time would set the scale to 1 and unpause the game.
  Frames(300);
  EXPECT_FLOAT_EQ(TimeGauge().Value(), gauge);
  EXPECT_FLOAT_EQ(RecoveryGauge().Value(), recovery);
  EXPECT_TRUE(Hud().isBulletTime);
  EXPECT_FLOAT_EQ(engine.Clock().TimeScale(), 0);
}

// The gauge gains 0.4 a second. After 2.4 s it stands at 0.96 with no bullet back yet; the further
// 0.15 s carries it past 2.5 s, and the bullet returns.
TEST_F(HudTest, ASpentBulletComesBackAfterTwoAndAHalfSeconds) {
  LoadRun();
  StartRun();
  Hud().BulletUse();
  EXPECT_FALSE(Hud().isFull);
  EXPECT_EQ(rig.bulletText->Text(), "x9");
  Run(2.4f);
  EXPECT_EQ(Hud().BulletCount(), 9);
  EXPECT_NEAR(RecoveryGauge().Value(), 0.96f, 0.01f);
  Run(0.15f);
  EXPECT_EQ(Hud().BulletCount(), 10);
  EXPECT_EQ(rig.bulletText->Text(), "x10");
  EXPECT_TRUE(Hud().isFull);
}

TEST_F(HudTest, BulletCountsStayWithinZeroAndTheMaximum) {
  LoadRun();
  Frame();
  // Two more uses than there are bullets, to show that the count stops at 0 instead of going
  // negative.
  for (int i = 0; i < 12; ++i) Hud().BulletUse();
  EXPECT_EQ(Hud().BulletCount(), 0);
  EXPECT_EQ(rig.bulletText->Text(), "x0");
  // The argument chooses the amount: false gives back one bullet, true fills up to the maximum at
  // once.
  Hud().BulletRecovery(false);
  EXPECT_EQ(Hud().BulletCount(), 1);
  EXPECT_FALSE(Hud().isFull);  // below the maximum the flag stays as it was
  Hud().BulletRecovery(true);
  EXPECT_EQ(Hud().BulletCount(), 10);
  EXPECT_TRUE(Hud().isFull);

  // At the maximum a recovery changes no number, so the label is not written again.
  const uint32_t version = rig.bulletText->Version();
  Hud().BulletRecovery(false);
  EXPECT_EQ(Hud().BulletCount(), 10);
  EXPECT_EQ(rig.bulletText->Version(), version);
  // No run has started, so the gauge would still read its opening 1 if left alone. The zero comes
  // from the recovery calls, not from time passing.
  EXPECT_FLOAT_EQ(RecoveryGauge().Value(), 0);
}

TEST_F(HudTest, AFingerHeldStillWithNoBulletsAimsWhenOneComesBack) {
  LoadRun();
  StartRun();
  Hud().Run()->SetBullets(0);
  // Setting the count directly does not touch the flag, and the gauge stands still while isFull is
  // set. Without this line no bullet would come back and the loop would run to its limit.
  Hud().isFull = false;
  engine.GetInput().PointerDown({10, 10});  // no bullet: no bullet time
  Frame();
  ASSERT_FLOAT_EQ(engine.Clock().TimeScale(), 1);
  int frames = 0;
  // No further pointer event is sent in this loop, so the returning bullet alone must start the
  // aim. A recovery takes about 150 frames, well within 400.
  while (Hud().BulletCount() == 0 && frames < 400) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(Hud().BulletCount(), 1);
  EXPECT_FLOAT_EQ(engine.Clock().TimeScale(), 0.1f);
  EXPECT_TRUE(Hud().isBulletTime);
}

TEST_F(HudTest, HealthFollowsHitsAndRecoveries) {
  LoadRun();
  Frame();
  Hud().HealthHurt();
  EXPECT_EQ(rig.healthText->Text(), "x2");
  // The bar shows health over its maximum, here 2 of 3. The second recovery below arrives at full
  // health and must leave the count at 3.
  EXPECT_NEAR(rig.healthBar->fillAmount, 2.0f / 3, 1e-5f);
  Hud().HealthRecovery(false);
  Hud().HealthRecovery(false);
  EXPECT_EQ(Hud().HealthCount(), 3);
}

TEST_F(HudTest, TheWarningFlashesFourTimesAndEndsHidden) {
  LoadRun();
  Frame();
  SceneObject& warning = *Hud().warning;
  Hud().Warning();
  int flashes = 0;
  bool shown = false;
  for (int i = 0; i < 150; ++i) {
    Frame();
    // Counts only the frames where the object turns from hidden to shown, so a flash lasting many
    // frames counts once. shown holds the state of the frame before.
    if (warning.ActiveSelf() && !shown) ++flashes;
    shown = warning.ActiveSelf();
  }
  EXPECT_EQ(flashes, 4);
  EXPECT_FALSE(warning.ActiveSelf());
}

// StartRun is left out on purpose. A running half second would take the time gauge to 0.7, and the
// recovery gauge, already at 1, would return the spent bullet; both must wait for the run.
TEST_F(HudTest, NothingMovesBeforeTheHintIsDismissed) {
  LoadRun();
  Frame();
  Hud().BulletUse();
  Hud().BulletTimeBegin();
  Frames(30);
  EXPECT_FLOAT_EQ(TimeGauge().Value(), 1);
  EXPECT_FLOAT_EQ(RecoveryGauge().Value(), 1);
  EXPECT_EQ(Hud().BulletCount(), 9);
}

class HudStripTest : public HudTest {
 protected:
  /// The HUD with a strip of `nodes` level nodes and a height gauge.
  void LoadWithStrip(int nodes) {
    // The callback hangs its objects under rig.hud, so it depends on LoadRun having made the HUD
    // before calling it.
    LoadRun([this, nodes](Scene& scene) {
      SceneObject& hud = rig.hud->Owner();
      SceneObject& strip = scene.CreateObject("MapLevelList", &hud);
      MapLevelList& list = strip.AddComponent<MapLevelList>();
      list.BgList = {Sprite::Named("passed"), Sprite::Named("current"), Sprite::Named("ahead"),
                     Sprite::Named("boss")};
      // All nodes sit under this one object, so switching it on or off shows or hides the whole
      // strip.
      SceneObject& all = scene.CreateObject("AllList", &strip);
      list.allList = &all;
      for (int i = 0; i < nodes; ++i) {
        SceneObject& node = scene.CreateObject("MapLevel", &all);
        MapLevel& level = node.AddComponent<MapLevel>();
        level.BG = &node.AddComponent<UiImage>();
        level.mapLevelText = &scene.CreateObject("Text", &node).AddComponent<UiLabel>();
        list.mapLevelList.emplace_back(&level);
      }
      rig.hud->mapLevelList = &list;

      SceneObject& gauge = scene.CreateObject("DistanceSlider", &hud);
      gauge.AddComponent<UiSlider>();
      DistanceSlider& distance = gauge.AddComponent<DistanceSlider>();
      distance.player = &rig.player->Owner();
      distance.sliderText = &scene.CreateObject("Text", &gauge).AddComponent<UiLabel>();
      rig.hud->distanceSlider = &distance;
      height = &distance;
      scene.CreateObject("ObstacleManager").AddComponent<ObstacleManager>();
    });
  }
  // There is no range check: i must be below the node count given to LoadWithStrip.
  MapLevel& Node(int i) { return *rig.hud->mapLevelList->mapLevelList[static_cast<size_t>(i)]; }

  Ref<DistanceSlider> height;
};

// Node i stands for the current level - 1 + i, so at level 1 the four nodes are levels 0 to 3. The
// strip stays hidden after Active and appears when the run starts.
TEST_F(HudStripTest, TheStripStandsForThePreviousCurrentAndNextLevels) {
  LoadWithStrip(4);
  rig.hud->Active();
  EXPECT_FALSE(rig.hud->mapLevelList->allList->ActiveSelf());
  StartRun();
  EXPECT_TRUE(rig.hud->mapLevelList->allList->ActiveSelf());
  // Level 1: the first node stands for level 0, which counts as a boss level.
  EXPECT_EQ(Node(0).BG->sprite, Sprite::Named("boss"));
  EXPECT_FALSE(Node(0).mapLevelText->Owner().ActiveSelf());
  EXPECT_EQ(Node(1).BG->sprite, Sprite::Named("current"));
  EXPECT_EQ(Node(1).mapLevelText->Text(), "1");
  EXPECT_EQ(Node(2).BG->sprite, Sprite::Named("ahead"));
  EXPECT_EQ(Node(3).mapLevelText->Text(), "3");
}

TEST_F(HudStripTest, ANodeForABossLevelShowsNoNumberWhateverTheCurrentLevel) {
  LoadWithStrip(1);
  // Level 20 is seen from before, on and after it, so the boss picture has to win over ahead,
  // current and passed alike.
  for (int current : {3, 20, 25}) {
    GameManager::Instance()->run.SetLevel(current);
    Node(0).MapLevelInfo(20);
    EXPECT_EQ(Node(0).BG->sprite, Sprite::Named("boss"));
    EXPECT_FALSE(Node(0).mapLevelText->Owner().ActiveSelf());
  }
  GameManager::Instance()->run.SetLevel(25);
  // The same node was just a boss level with its number hidden, so an ordinary level must switch
  // the number on again, not merely leave it.
  Node(0).MapLevelInfo(19);
  EXPECT_EQ(Node(0).BG->sprite, Sprite::Named("passed"));
  EXPECT_TRUE(Node(0).mapLevelText->Owner().ActiveSelf());
}

TEST_F(HudStripTest, TheHeightGaugeNeverShowsMoreThanAHundredPercent) {
  LoadWithStrip(1);
  StartRun();
  const float total = ObstacleManager::Instance()->totalDistance;  // 56 at level 1
  ASSERT_GT(total, 0);
  struct Case {
    float height;
    const char* text;
  };
  // At level 1 the first height is 56 * 0.375 = 21, which is 37.5 percent and reads "37%". The
  // other two lie beyond either end and are held at 100 and 0.
  for (const Case c : {Case{total * 0.375f, "37%"}, Case{total * 2, "100%"}, Case{-3, "0%"}}) {
    rig.player->GetTransform().SetPosition({0, c.height, 0});
    // The velocity is cleared so that speed from the run, or from the previous case, does not
    // carry the player off the chosen height during the frame.
    rig.body->SetVelocity({0, 0});
    Frame();
    EXPECT_EQ(height->sliderText->Text(), c.text) << "height " << c.height;
  }
  rig.hud->ResetSlider();
  EXPECT_EQ(height->sliderText->Text(), "0%");
}

}  // namespace
}  // namespace upshot

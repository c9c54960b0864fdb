// The flow of a level: play button, start, the victory sequence, the in-place reset, the level
// number, the interstitial count and the cleared-level title.

#include "foundation/event_manager.h"
#include "platform/render/follow_camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "run/magma.h"
#include "run/run_fixture.h"
#include "screens/ui_mrg.h"
#include "screens/ui_pause_panel.h"
#include "services/localization.h"

#include <gtest/gtest.h>

#include <vector>

namespace upshot {
namespace {

/// Counts the play and pause events that reach the bus while it is enabled.
class EventProbe : public Component,
                   public Tool::IEventListener<Tool::ClickPlayDownEvent>,
                   public Tool::IEventListener<Tool::ClickPauseDownEvent> {
 public:
  // Both counts stay at zero unless an OnEvent overload runs, so a zero sum means that neither
  // event was delivered while the probe was listening.
  int plays = 0, pauses = 0;
  void OnEnabled() override {
    // Listening is per event type: a further event needs its own listener base, a line here and
    // the matching stop in OnDisabled, or the probe would stay registered after being disabled.
    Tool::EventRegister::EventStartListening<Tool::ClickPlayDownEvent>(this);
    Tool::EventRegister::EventStartListening<Tool::ClickPauseDownEvent>(this);
  }
  void OnDisabled() override {
    Tool::EventRegister::EventStopListening<Tool::ClickPlayDownEvent>(this);
    Tool::EventRegister::EventStopListening<Tool::ClickPauseDownEvent>(this);
  }
  void OnEvent(const Tool::ClickPlayDownEvent&) override { ++plays; }
  void OnEvent(const Tool::ClickPauseDownEvent&) override { ++pauses; }
};

class GameManagerTest : public RunFixture {
 protected:
  // Valid after a load has filled the rig; a later load makes a new manager, so call this again
  // instead of keeping the reference.
  GameManager& Gm() { return *rig.gm; }
  Vec3 At() { return rig.player->GetTransform().Position(); }

  /// The standard scene with a follow camera on the character.
  void LoadWithCamera() {
    // The callback already uses rig.player and rig.gm, so the standard objects must exist before
    // it runs.
    LoadRun([this](Scene& scene) {
      FollowCamera& follow = scene.CreateObject("CM vcam").AddComponent<FollowCamera>();
      follow.followTarget = &rig.player->Owner();
      // Starts away from the 0.5 that the start of a run is expected to set, so that the move of
      // the framing can be seen.
      follow.screenY = 0.84f;
      rig.gm->followCamera = &follow;
    });
  }
};

TEST_F(GameManagerTest, TheLevelNumberIsReadWhenCreatedAndStoredWhenRaised) {
  LoadRun();
  EXPECT_EQ(GameManager::Level(), 1);  // absent: level 1
  Gm().run.RaiseLevel();
  EXPECT_EQ(store.GetInt("MapLevel", 0), 2);
  // Changes the store without telling the manager. The 7 is looked for after another load, because
  // the number is read when the manager is created.
  store.SetInt("MapLevel", 7);
  LoadRun();
  EXPECT_EQ(GameManager::Level(), 7);
}

TEST_F(GameManagerTest, PlayAtABossLevelLoadsTheBossSceneWithoutTheHud) {
  store.SetInt("MapLevel", 10);
  LoadRun();
  rig.hud->Owner().SetActive(false);
  Tool::EventManager::TriggerEvent(Tool::ClickPlayDownEvent{});
  Frame();
  EXPECT_EQ(engine.ActiveScene()->Name(), "Boss");
}

TEST_F(GameManagerTest, PlayAtAnOrdinaryLevelShowsTheHintAndReadiesTheCharacter) {
  // One past the boss level 10 of the test above, so the same play event must take the ordinary
  // path.
  store.SetInt("MapLevel", 11);
  LoadRun();
  rig.hud->Owner().SetActive(false);
  Tool::EventManager::TriggerEvent(Tool::ClickPlayDownEvent{});
  EXPECT_TRUE(rig.hud->Owner().ActiveSelf());
  EXPECT_TRUE(rig.hud->firstJump->ActiveSelf());
  EXPECT_EQ(rig.player->actionType, ActionType::Ready);
  EXPECT_TRUE(rig.body->IsKinematic());
  EXPECT_FALSE(GameManager::InRun());  // the run waits for the hint
  // The same single frame brings in the boss scene at level 10; here it must leave "Main" in
  // place.
  Frame();
  EXPECT_EQ(engine.ActiveScene()->Name(), "Main");
}

TEST_F(GameManagerTest, TheBossSceneAttachesOnlyThePauseButton) {
  // Both passes build the same objects and differ in the scene's name alone, so a different answer
  // to the start button comes from that name.
  for (const char* sceneName : {"Main", "Boss"}) {
    SCOPED_TRACE(sceneName);
    Ref<UiButton> start, pause;
    Ref<UIPausePanel> paused;
    Ref<EventProbe> probe;
    Load(
        [&](Scene& scene) {
          // Has to come first: the lines below write into rig.gm and rig.hud and look up "UIMrg",
          // which this call creates.
          BuildRun(scene);
          start = &scene.CreateObject("Start").AddComponent<UiButton>();
          pause = &scene.CreateObject("Pause").AddComponent<UiButton>();
          rig.gm->startBtn = start;
          rig.gm->pauseBtn = pause;
          paused = &scene.CreateObject("PausePanel").AddComponent<UIPausePanel>();
          scene.Find("UIMrg")->GetComponent<UIMrg>()->Set(paused.Get());
          rig.hud->Owner().SetActive(false);  // a play at level 1 shows it
          probe = &scene.CreateObject("Probe").AddComponent<EventProbe>();
        },
        sceneName);
    start->Click();
    // The hidden HUD tells whether the play click was taken: it appears in "Main" and stays hidden
    // in "Boss", while the pause click below must open the panel in both.
    EXPECT_EQ(rig.hud->Owner().ActiveSelf(), std::string(sceneName) == "Main");
    pause->Click();
    EXPECT_TRUE(paused->IsOpen());
    EXPECT_EQ(probe->plays + probe->pauses, 0) << "the buttons reach the flow without the bus";
  }
}

TEST_F(GameManagerTest, ADisabledFlowIgnoresThePlayButton) {
  Ref<UiButton> start;
  Load([&](Scene& scene) {
    BuildRun(scene);
    start = &scene.CreateObject("Start").AddComponent<UiButton>();
    rig.gm->startBtn = start;
  });
  rig.hud->Owner().SetActive(false);
  // Switched off after the load, so the button had its chance to be attached first; the click must
  // then find nobody acting on it.
  Gm().Owner().SetActive(false);
  start->Click();
  EXPECT_FALSE(rig.hud->Owner().ActiveSelf());
}

TEST_F(GameManagerTest, ADisabledManagerIgnoresThePlayButton) {
  LoadRun();
  rig.hud->Owner().SetActive(false);
  Gm().Owner().SetActive(false);
  // The same check as above by the other route: the play arrives as a bus event, not as a button's
  // click.
  Tool::EventManager::TriggerEvent(Tool::ClickPlayDownEvent{});
  EXPECT_FALSE(rig.hud->Owner().ActiveSelf());
}

TEST_F(GameManagerTest, GameStartMovesTheFramingAndEndsTheInvincibility) {
  LoadWithCamera();
  // Gives the start something to undo: invincibility on and 50 coins collected. Without these the
  // checks below would pass even if the start reset nothing.
  rig.player->isInvincible = true;
  Gm().run.StartClimb();
  Gm().run.AddCoins(50);
  StartRun();
  EXPECT_EQ(Gm().run.Coins(), 0);
  EXPECT_FALSE(rig.player->isInvincible);
  EXPECT_FLOAT_EQ(Gm().followCamera->screenY, 0.5f);
}

TEST_F(GameManagerTest, VictoryStopsAtTheNextUpdateAndFliesUpHalfASecondLater) {
  LoadWithCamera();
  StartRun();
  // Takes away the speed of the first jump, so that the height measured below is not disturbed by
  // it.
  rig.body->SetVelocity({0, 0});
  Gm().GameEnd();
  EXPECT_TRUE(GameManager::InRun());  // until the tweens next update
  Frame();
  EXPECT_FALSE(GameManager::InRun());
  EXPECT_TRUE(rig.body->IsKinematic());
  EXPECT_TRUE(rig.player->isInvincible);
  EXPECT_EQ(rig.player->actionType, ActionType::Fly);
  EXPECT_FALSE(Gm().followCamera->followTarget);
  // Read after the frame that made the body kinematic, so gravity no longer changes it and the two
  // heights below can be compared with it.
  const float y0 = At().y;

  Gm().GameEnd();  // a second touch of the finish line
  // Stops just short of the half second's wait, so the character must not have moved. The next 3.2
  // seconds bring the total to 3.65, enough for the whole climb of 30 units; the repeated GameEnd
  // must not add to it.
  Run(0.45f);
  EXPECT_NEAR(At().y, y0, 1e-4f);
  Run(3.2f);
  EXPECT_NEAR(At().y, y0 + 30, 1e-3f);
}

TEST_F(GameManagerTest, VictoryWithoutARunIsIgnored) {
  LoadRun();
  Frame();
  Gm().GameEnd();
  Gm().BossEnd();
  // Longer than the 3.65 seconds in which the test above sees a whole victory through, so a
  // sequence started by mistake would show in the height.
  Run(4);
  EXPECT_FALSE(rig.player->isInvincible);
  EXPECT_NEAR(At().y, 0, 1e-4f);
}

TEST_F(GameManagerTest, LoadGamePutsTheAttemptBackAtItsStart) {
  Ref<Magma> magma;
  Ref<SceneObject> frame;
  LoadRun([&](Scene& scene) {
    FollowCamera& follow = scene.CreateObject("CM vcam").AddComponent<FollowCamera>();
    // Neither the target nor the framing is set here, so the values checked at the end cannot be
    // left over from the setup.
    rig.gm->followCamera = &follow;
    magma = &scene.CreateObject("Magma").AddComponent<Magma>();
    rig.gm->magma = magma;
    frame = &scene.CreateObject("Frame");
    rig.gm->frame = frame;
  });
  StartRun();
  Run(1);
  // Spoils the attempt after a second of play, so the reset has a dead character, a moved magma
  // and a changed framing to put back.
  rig.player->SetDeath();
  Gm().LoadGame();
  EXPECT_TRUE(rig.player->Owner().ActiveSelf());
  EXPECT_EQ(rig.player->actionType, ActionType::Ready);
  EXPECT_FALSE(rig.player->isCompletedFirst);
  EXPECT_EQ(At(), (Vec3{0, 0, 0}));
  EXPECT_EQ(frame->GetTransform().Position(), (Vec3{0, 0, 0}));
  EXPECT_EQ(magma->GetTransform().LocalPosition(), (Vec3{0, -4.5f, 0}));
  EXPECT_EQ(Gm().followCamera->followTarget.Get(), &rig.player->Owner());
  EXPECT_FLOAT_EQ(Gm().followCamera->screenY, 0.84f);
}

TEST_F(GameManagerTest, EveryThirdVictoryAboveLevelFiveIsDueAnInterstitial) {
  struct Case {
    int firstLevelWon;
    std::vector<bool> due;  ///< per victory, in order
  };
  const std::vector<Case> cases = {
      {1, {false, false, false}},  // third win takes the level to 4
      {3, {false, false, true}},   // winning level 5 as the third: next level 6
      {2, {false, false, false}},  // winning level 4 as the third: next level 5
      {6, {false, false, true, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from level " << c.firstLevelWon);
    store.SetInt("MapLevel", c.firstLevelWon);
    LoadRun();  // the count restarts with every scene load
    for (size_t i = 0; i < c.due.size(); ++i) {
      // The raise comes first, so the count judges the level that the win leads to. From 6, the
      // third win leads to 9 and the sixth to 12, and both are due.
      Gm().run.RaiseLevel();
      EXPECT_EQ(Gm().AddAdCount(), c.due[i]) << "victory " << i + 1;
    }
  }
}

TEST_F(GameManagerTest, WorldToUguiGivesCanvasUnitsFromTheCentre) {
  Ref<RectTransform> canvas;
  LoadRun([&](Scene& scene) {
    SceneObject& c = scene.CreateObject("Canvas");
    c.AddComponent<UiCanvas>();
    canvas = &c.AddComponent<RectTransform>();
    rig.gm->canvasRect = canvas;
  });
  // Read from the canvas and not written as a number, so the expected top edge, half the height
  // above the centre, follows the canvas's own size.
  const Vec2 size = canvas->Size();
  ExpectNear(Gm().WorldToUgui({0, 0, 0}), {0, 0});
  // The camera shows 5 units above the centre: the top edge of the canvas.
  ExpectNear(Gm().WorldToUgui({0, 5, 0}), {0, size.y / 2}, 0.5f);
}

}  // namespace
}  // namespace upshot

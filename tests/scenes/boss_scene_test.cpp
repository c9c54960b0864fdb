// The "Boss" scene through its real builder and real physics: reached from the play button at
// a tenth level, the intro into the run, the player's own bullets against the boss, drops and
// traps from the scene's pools, the boss's touch, the box at the end, and the way back to "Main".

#include "foundation/pool_manager.h"
#include "foundation/prefs.h"
#include "level/boss.h"
#include "level/boss_drop.h"
#include "level/boss_trap.h"
#include "platform/input/controls.h"
#include "platform/render/camera.h"
#include "platform/render/follow_camera.h"
#include "platform/render/sprite_renderer.h"
#include "run/draw_arrow_for_out_of_sight.h"
#include "run/game_manager.h"
#include "run/player.h"
#include "scenes/main_tuning.h"
#include "scenes/scene_game.h"
#include "scenes/ui/ui_names.h"
#include "screens/ui_main_panel.h"
#include "screens/ui_mrg.h"
#include "screens/ui_open_box_panel.h"
#include "screens/ui_success_settle_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace upshot {
namespace {

class BossScene : public ::testing::Test, protected Game {
 protected:
  BossScene() {}
  ~BossScene() override = default;

  void LoadBoss(int level) {
    engine.GetServices().store->SetInt("MapLevel", level);
    engine.LoadScene("Boss");
    Frames(1);
  }
  Boss* TheBoss() const { return FindAny<Boss>(); }
  UIMainPanel* Hud() const { return engine.FindComponent<UIMrg>()->Get<UIMainPanel>(); }
  UIOpenBoxPanel* Box() const { return engine.FindComponent<UIMrg>()->Get<UIOpenBoxPanel>(); }
  Player* ThePlayer() const { return engine.FindComponent<GameManager>()->player.Get(); }

  template <class T>
  T* FindAny() const {
    T* found = nullptr;
    engine.ForEachComponent([&](Component& c) {
      if (!found) found = dynamic_cast<T*>(&c);
    });
    return found;
  }
  template <class T>
  int Active() const {
    return static_cast<int>(engine.FindComponents<T>().size());
  }

  /// One of the character's own bullets, from its pool, laid on the boss.
  void Shoot() {
    Boss* boss = TheBoss();
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(
        PoolManager::GetPreparedObject(ThePlayer()->bulletList.front(), boss->GetTransform().Position()),
        nullptr);
    Frames(2);
  }
  /// Through the intro, then a tap on the hint: the run is on.
  void StartRun() {
    Frames(185);
    ASSERT_TRUE(Hud()->firstJump->ActiveInHierarchy());
    Click(ui_names::kFirstJump);
    Frames(2);
    ASSERT_TRUE(GameManager::InRun());
  }
};

TEST_F(BossScene, PlayAtATenthLevelLoadsItWithTheHudUpAndItsMusic) {
  engine.GetServices().store->SetInt("MapLevel", 10);
  engine.LoadScene("Main");
  Frames(kStartScreenFrames);
  Click(ui_names::kPlayButton);
  Frames(2);
  ASSERT_EQ(engine.ActiveScene()->Name(), "Boss");
  EXPECT_EQ(GameManager::Level(), 10);
  EXPECT_TRUE(Hud()->Owner().ActiveInHierarchy());
  EXPECT_FALSE(Hud()->firstJump->ActiveInHierarchy());  // the intro offers it
  EXPECT_EQ(audio.MusicName(), "Boss");
  Boss* boss = TheBoss();
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->health, 10);
  EXPECT_EQ(boss->Owner().GetComponent<SpriteRenderer>()->sprite.Name(), "boss_0_idle0");
  for (std::string_view path : {ui_names::kBossBar, ui_names::kOpenBoxPanel, ui_names::kOpenBoxWin,
                                ui_names::kOpenBoxClaim, ui_names::kOpenBoxCoinClaim, ui_names::kOpenBoxSkip,
                                ui_names::kOpenBoxCoinText, ui_names::kPauseButton})
    EXPECT_NE(engine.ActiveScene()->Find(path), nullptr) << path;
  EXPECT_EQ(engine.ActiveScene()->Find("Magma"), nullptr);
  EXPECT_EQ(engine.ActiveScene()->Find("FinishLine"), nullptr);
  EXPECT_EQ(engine.ActiveScene()->Find("SplitLine"), nullptr);
}

TEST_F(BossScene, TheIntrosPanKeepsTheViewInsideTheArena) {
  // A phone, the default window and a wide one (whose view is wider than the arena: centred).
  for (const Vec2 screen : {Vec2{1080, 1920}, Vec2{540, 1200}, Vec2{1280, 720}}) {
    SCOPED_TRACE(screen.x);
    engine.SetScreenSize(screen);
    LoadBoss(10);
    const Camera* view = engine.MainCamera();
    ASSERT_NE(view, nullptr);
    const float wall = main_tuning::kWallInnerX + main_tuning::kWallThickness;
    for (int frame = 0; frame < 200; ++frame) {
      Frames(1);
      const float x = view->GetTransform().Position().x, half = view->HalfWidth();
      if (half <= wall) {
        EXPECT_LE(x + half, wall + 1e-3f) << "frame " << frame;
        EXPECT_GE(x - half, -wall - 1e-3f) << "frame " << frame;
      } else {
        EXPECT_NEAR(x, 0, 1e-3f) << "frame " << frame;
      }
    }
    EXPECT_TRUE(Hud()->firstJump->ActiveInHierarchy()) << "the intro still ends in the hint";
  }
}

TEST_F(BossScene, TheFiftiethLevelShowsTheLastLook) {
  LoadBoss(50);
  EXPECT_EQ(TheBoss()->Owner().GetComponent<SpriteRenderer>()->sprite.Name(), "boss_4_idle0");
  EXPECT_EQ(TheBoss()->trapCount, 3);
  EXPECT_EQ(TheBoss()->health, 18);
  // Two hits more a decade: the hundredth level's boss takes 28, not the 55 of four minutes.
  LoadBoss(100);
  EXPECT_EQ(TheBoss()->trapCount, 3);
  EXPECT_EQ(TheBoss()->health, 28);
}

TEST_F(BossScene, BulletsBeatTheBossThroughDropsAndTrapsAndTheBoxFollows) {
  for (int attempt = 0; attempt < 2; ++attempt) {  // a second load of the scene plays the same
    SCOPED_TRACE("load " + std::to_string(attempt + 1));
    LoadBoss(10);
    StartRun();
    Boss& boss = *TheBoss();
    Frames(62);  // the first recovery
    // Drops and traps come and go (picked up, timed out): each must have been out at some hit.
    int drops = 0, traps = 0;
    for (int hit = 1; hit <= 10; ++hit) {
      SCOPED_TRACE("hit " + std::to_string(hit));
      Shoot();
      ASSERT_EQ(boss.health, 10 - hit);
      if (hit < 10) Frames(62);
      drops = std::max(drops, Active<BossDrop>());
      traps = std::max(traps, Active<BossTrap>());
      // The chase from the sixth hit on may catch the character: it must live to see the end.
      Hud()->HealthRecovery(true);
    }
    EXPECT_GE(drops, 1);
    EXPECT_GE(traps, 1);
    Frames(62);
    ASSERT_TRUE(ThePlayer()->Owner().ActiveSelf());
    EXPECT_FALSE(boss.Owner().ActiveSelf());
    Frames(40);
    UIOpenBoxPanel* box = Box();
    ASSERT_TRUE(box->Owner().ActiveInHierarchy());
    Frames(40);
    EXPECT_EQ(engine.GetServices().store->GetInt("Skin1", -1), 0);
    if (attempt == 0) {
      Click(ui_names::kOpenBoxSkip);
    } else {  // back on the box is its skip, never the claim's advert
      Controls& keys = engine.GetInput().GetControls();
      keys.KeyDown(Key::Escape);
      Frames(1);
      keys.KeyUp(Key::Escape);
    }
    Frames(40);
    EXPECT_FALSE(box->Owner().ActiveInHierarchy());
    EXPECT_EQ(engine.GetServices().store->GetInt("Skin1", -1), 0) << "skipped, still locked";
  }
}

TEST_F(BossScene, TheBossTouchHurtsTheCharacter) {
  LoadBoss(10);
  StartRun();
  Frames(30);
  const int health = Hud()->HealthCount();
  TheBoss()->GetTransform().SetPosition(ThePlayer()->GetTransform().Position() + Vec3{0, 1.2f, 0});
  Frames(3);
  EXPECT_EQ(Hud()->HealthCount(), health - 1);
  EXPECT_EQ(TheBoss()->health, 10);
}

TEST_F(BossScene, LeavingLoadsMainAtTheStoredLevel) {
  LoadBoss(10);
  engine.GetServices().store->SetInt("MapLevel", 11);  // as the victory settlement stores it
  engine.FindComponent<GameManager>()->LoadMainMap();
  Frames(2);
  EXPECT_EQ(engine.ActiveScene()->Name(), "Main");
  EXPECT_EQ(GameManager::Level(), 11);
}

TEST_F(BossScene, NextLevelAfterTheBossGoesStraightIntoTheNextLevelsRun) {
  for (int attempt = 0; attempt < 2; ++attempt) {  // a second boss plays the same
    SCOPED_TRACE("boss " + std::to_string(attempt + 1));
    LoadBoss(10 * (attempt + 1));
    StartRun();
    GameManager::Instance()->run.Win(true);  // the boss beaten: the box is done, the victory window opens
    UISuccessSettlePanel* victory = engine.FindComponent<UIMrg>()->Get<UISuccessSettlePanel>();
    ASSERT_NE(victory, nullptr);
    victory->Active();
    Frames(120);
    ASSERT_TRUE(victory->IsOpen());
    Click(ui_names::kSuccessNextButton);
    Frames(130);  // the HUD's cover grows over the window, then the load
    ASSERT_EQ(engine.ActiveScene()->Name(), "Main");
    EXPECT_EQ(GameManager::Level(), 10 * (attempt + 1) + 1);
    Frames(2);
    Scene& main = *engine.ActiveScene();
    EXPECT_FALSE(main.Find(ui_names::kLoadingPanel)->ActiveInHierarchy()) << "no loading screen";
    EXPECT_FALSE(main.Find(ui_names::kBeginPanel)->ActiveInHierarchy()) << "no start screen";
    EXPECT_TRUE(Hud()->Owner().ActiveInHierarchy());
    EXPECT_TRUE(Hud()->firstJump->ActiveInHierarchy()) << "the run waits for the first jump";
    Frames(kStartScreenFrames);
    EXPECT_FALSE(main.Find(ui_names::kBeginPanel)->ActiveInHierarchy()) << "nor later";
    // Home from there is the start screen as ever, with its loading screen.
    engine.FindComponent<GameManager>()->LoadMainMap();
    Frames(2);
    EXPECT_TRUE(engine.ActiveScene()->Entry().empty()) << "the straight entry carries over no further";
    EXPECT_TRUE(engine.ActiveScene()->Find(ui_names::kLoadingPanel)->ActiveInHierarchy());
  }
}

}  // namespace
}  // namespace upshot

namespace upshot {
namespace {

class BossSceneArrow : public BossScene {};

TEST_F(BossSceneArrow, PointsAtTheBossWhileTheViewHasLostItAndHidesAgain) {
  LoadBoss(10);
  // The boss's pointer (the ghosts' marker has its own, with no target of its own).
  auto arrow = [this]() -> SceneObject* {
    for (DrawArrowForOutOfSight* pointer : engine.FindComponents<DrawArrowForOutOfSight>())
      if (pointer->boss.Get()) return pointer->arrowObject.Get();
    return nullptr;
  };
  Frames(200);  // through the intro: the whole arena is in view
  EXPECT_TRUE(arrow() == nullptr || !arrow()->ActiveInHierarchy());
  // A view far to the right of the arena, as on a screen too narrow for it.
  FollowCamera& camera = *engine.FindComponent<GameManager>()->followCamera;
  SceneObject* view = camera.followTarget.Get();
  camera.SetFollow(nullptr);
  camera.GetTransform().SetPosition({40, 7.5f, -10});
  Frames(3);
  ASSERT_NE(arrow(), nullptr);
  EXPECT_TRUE(arrow()->ActiveInHierarchy());
  EXPECT_EQ(arrow()->Parent(), engine.ActiveScene()->Find(ui_names::kCanvas));
  // On the screen's left edge, turned from up toward the left (counter-clockwise).
  EXPECT_NEAR(arrow()->GetTransform().Position().x, 0, 1);
  EXPECT_NEAR(arrow()->GetTransform().Euler().z, 90, 15);
  camera.SetFollow(view);
  Frames(60);
  EXPECT_FALSE(arrow()->ActiveInHierarchy());
}

}  // namespace
}  // namespace upshot

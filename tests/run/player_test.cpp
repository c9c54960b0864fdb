// The character: recoil, first jump, aiming in bullet time, the shot, hits, shield and death.

#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/ui/input.h"
#include "run/magma.h"
#include "run/run_fixture.h"

namespace upshot {
namespace {

// Drives the character of a run and checks the outcome on the body, the HUD, the clock, the aiming
// line and the bullets. Each test loads a scene first and, in most cases, starts the run; it then
// acts through pointer events or direct calls such as SetHurt and reads the state back through the
// rig. The pointer helpers measure from the character's position, so they need a loaded scene.
// StartStill and StartShieldedOverMagma pack the usual order of calls, and both load a fresh
// scene, which drops whatever the previous one held.
class PlayerTest : public RunFixture {
 protected:
  Player& P() { return *rig.player; }
  UIMainPanel& Hud() { return *rig.hud; }
  Vec3 At() { return P().GetTransform().Position(); }

  /// Presses the pointer `offset` world units from the character and runs that frame.
  void PressAt(Vec2 offset) {
    // The offset is measured from where the character is at this moment, so the aim comes out the
    // same wherever the run has carried it.
    engine.GetInput().PointerDown(ScreenOf(At() + Vec3(offset)));
    Frame();
  }
  void ReleaseHere() {
    // Lifting at the last pointer position keeps the aim the press set; the frame that follows
    // lets the character act on the release.
    engine.GetInput().PointerUp(engine.GetInput().PointerPosition());
    Frame();
  }
  /// A running attempt with the character hanging still.
  void StartStill() {
    LoadRun();
    StartRun();
    // The first jump throws the character up at 20. Clearing that speed means velocities checked
    // later come from the shot, or from its absence.
    rig.body->SetVelocity({0, 0});
  }
  /// A run with a shielded character and a magma whose hooks the test calls itself.
  struct ShieldedInMagma {
    Ref<Magma> magma;
    CircleCollider2D* collider = nullptr;
  };
  // The magma is created while the scene loads, the collider joins the character before the run
  // starts, and the shield comes last. Tests hand this collider to the magma's hooks themselves,
  // so no real overlap is needed. It belongs to the character's object, so the pointer must not be
  // used after another load.
  ShieldedInMagma StartShieldedOverMagma() {
    Ref<Magma> magma;
    LoadRun([&](Scene& scene) { magma = &scene.CreateObject("Magma").AddComponent<Magma>(); });
    auto& collider = P().Owner().AddComponent<CircleCollider2D>();
    StartRun();
    P().ShieldStart();
    return {magma, &collider};
  }
};

TEST_F(PlayerTest, RecoilPointsAwayFromTheAimWithATenthTurnedAside) {
  struct Case {
    Vec3 aim;
    float jumpForce, buff;
    Vec2 recoil;
  };
  // For a unit aim (x, y) and force F the recoil is -F * (x, y) plus a tenth of F along (-y, x).
  // Aim (0, -1) with F 10.1 gives (0, 10.1) + (1.01, 0) = (1.01, 10.1).
  const std::vector<Case> cases = {
      {{0, -1, 0}, 10.1f, 0, {1.01f, 10.1f}},   // straight down: almost straight up
      {{1, 0, 0}, 10, 0, {-10, 1}},             // to the right: thrown left, a little up
      {{0, 1, 0}, 10, 0, {-1, -10}},            // straight up: thrown down
      {{-1, 0, 0}, 10, 0, {10, -1}},            // to the left
      {{0, -1, 0}, 10.1f, 5, {1.51f, 15.1f}},   // with the jump buff F is 15.1
  };
  LoadRun();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "aim " << c.aim.x << "," << c.aim.y << " buff " << c.buff);
    // No frame runs between these writes and the reading of the recoil, so no update can replace
    // the aim or the forces set here.
    P().GetTransform().SetRight(c.aim);
    P().jumpForce = c.jumpForce;
    P().addJumpForce = c.buff;
    ExpectNear(P().RecoilVector().xy(), c.recoil);
  }
}

TEST_F(PlayerTest, JumpForceComesFromTheJumpUpgrade) {
  // The level has to be stored before the scene loads. Level 10 gives 11, while the release test
  // below, which sets no level, sees a force of 10.1.
  store.SetInt("Jump", 10);
  LoadRun();
  Frame();
  EXPECT_FLOAT_EQ(P().jumpForce, 11);
}

TEST_F(PlayerTest, StoredSkinAndBallOutsideTheListsFallBackToTheFirst) {
  // One index lies past the end and the other is negative, so both sides of the range check are
  // covered.
  store.SetInt("NowSkin", 7);
  store.SetInt("NowBall", -3);
  LoadRun();
  Frame();
  EXPECT_EQ(P().skinIndex, 0);
  ASSERT_FALSE(P().bulletList.empty());
  EXPECT_EQ(P().bulletTemplate, P().bulletList.front());
}

TEST_F(PlayerTest, FirstJumpComesOnTheFrameAfterTheHintIsDismissed) {
  LoadRun();
  Frames(3);
  EXPECT_FALSE(P().isCompletedFirst);
  ExpectNear(rig.body->Velocity(), {0, 0});

  // Dismissing the hint only marks the run as started; the jump itself is made by the next frame,
  // and isCompletedFirst then keeps it from being repeated.
  Hud().HideJumpPanel();
  EXPECT_TRUE(GameManager::isStart);
  Frame();
  EXPECT_TRUE(P().isCompletedFirst);
  EXPECT_EQ(P().actionType, ActionType::Fly);
  ExpectNear(rig.body->Velocity(), {0, 20});
  Frames(2);
  ExpectNear(rig.body->Velocity(), {0, 20});  // once per attempt
}

TEST_F(PlayerTest, HoldingThePointerSlowsTimeAndGrowsTheLineInThreeSteps) {
  StartStill();
  const float defaultStep = P().defaultFixedDeltaTime;
  PressAt({3, 0});
  EXPECT_FLOAT_EQ(engine.Clock().TimeScale(), 0.1f);
  EXPECT_FLOAT_EQ(engine.Clock().FixedDeltaTime(), defaultStep * 0.1f);
  EXPECT_TRUE(rig.body->IsKinematic());
  EXPECT_EQ(P().actionType, ActionType::ShootReady);
  ASSERT_TRUE(rig.line->Owner().ActiveSelf());

  std::vector<float> widths, arrows;
  for (int i = 0; i < 200; ++i) {
    const float w = rig.line->sprite->size.x;
    // A width is recorded only when it differs from the last one, so 200 frames shrink to the
    // distinct steps. Smooth growth would leave many entries, and a fourth step would make five.
    if (widths.empty() || widths.back() != w) {
      widths.push_back(w);
      arrows.push_back(rig.line->arrow->GetTransform().LocalPosition().x);
    }
    Frame();
  }
  // The start width and three steps of 0.5 make four entries, with the arrow 0.15 ahead of each.
  // The count must hold before the loop below indexes both vectors.
  ASSERT_EQ(widths.size(), 4u);
  const float expectedWidths[] = {0.45f, 0.95f, 1.45f, 1.95f};
  const float expectedArrows[] = {0.6f, 1.1f, 1.6f, 2.1f};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(widths[i], expectedWidths[i], 1e-4f);
    EXPECT_NEAR(arrows[i], expectedArrows[i], 1e-4f);
  }
  EXPECT_FLOAT_EQ(rig.line->sprite->size.y, 0.29f);
}

TEST_F(PlayerTest, ReleaseAfterAimingDownThrowsUpAndFiresAlongTheMuzzle) {
  StartStill();
  PressAt({0, -3});
  ReleaseHere();

  EXPECT_FLOAT_EQ(engine.Clock().TimeScale(), 1);
  // The physics step stays at a tenth once bullet time has been used.
  EXPECT_FLOAT_EQ(engine.Clock().FixedDeltaTime(), P().defaultFixedDeltaTime * 0.1f);
  EXPECT_FALSE(rig.body->IsKinematic());
  // Aiming straight down with force 10.1 gives the same recoil as the first row of the recoil
  // table.
  ExpectNear(rig.body->Velocity(), {1.01f, 10.1f});
  EXPECT_EQ(P().GetTransform().LocalScale(), (Vec3{-1, 1, 1}));
  EXPECT_EQ(P().actionType, ActionType::Shoot);
  EXPECT_FALSE(rig.line->Owner().ActiveSelf());
  EXPECT_EQ(Hud().bulletCount, 9);
  EXPECT_EQ(rig.bulletText->Text(), "x9");

  std::vector<PlayerProjectile*> bullets = engine.FindComponents<PlayerProjectile>();
  ASSERT_EQ(bullets.size(), 1u);
  EXPECT_NEAR(bullets[0]->GetTransform().Rotation().AngleZ(),
              rig.launcher->GetTransform().Rotation().AngleZ(), 1e-3f);
  // The launcher turns to the angle of the recoil vector, not of the aim: atan2(10.1, 1.01) is
  // about 84.3 degrees. The bullet copies that angle.
  EXPECT_NEAR(rig.launcher->GetTransform().Rotation().AngleZ(), std::atan2(10.1f, 1.01f) * kRadToDeg, 1e-2f);
}

TEST_F(PlayerTest, WithoutBulletsTheCharacterTurnsButNeitherSlowsNorFires) {
  StartStill();
  Hud().bulletCount = 0;
  Hud().isFull = true;  // keeps the recovery gauge from handing one back meanwhile
  PressAt({-3, 0});
  EXPECT_FLOAT_EQ(engine.Clock().TimeScale(), 1);
  EXPECT_FALSE(rig.line->Owner().ActiveSelf());
  // ShootReady is entered even with no bullets, so this state alone does not mean that bullet time
  // is on.
  EXPECT_EQ(P().actionType, ActionType::ShootReady);
  EXPECT_EQ(P().GetTransform().LocalScale().y, -1);  // upright while aiming left
  ReleaseHere();
  EXPECT_TRUE(engine.FindComponents<PlayerProjectile>().empty());
  ExpectNear(rig.body->Velocity(), {0, 0});
}

TEST_F(PlayerTest, ASecondHitCountsOnlyAfterTheBlinking) {
  struct Case {
    float gap;
    int healthLeft;
  };
  // The first hit always lands, 3 to 2. A second one after 1.0 s falls within the blinking and is
  // ignored; after 1.3 s it counts and leaves 1.
  for (const Case c : {Case{1.0f, 2}, Case{1.3f, 1}}) {
    SCOPED_TRACE(testing::Message() << "gap " << c.gap);
    StartStill();
    ASSERT_EQ(Hud().healthCount, 3);
    P().SetHurt();
    EXPECT_TRUE(P().isInvincible);
    EXPECT_EQ(P().actionType, ActionType::Hurt);
    Run(c.gap);
    P().SetHurt();
    EXPECT_EQ(Hud().healthCount, c.healthLeft);
  }
}

TEST_F(PlayerTest, BlinkingEndsVisibleAndVulnerableOnThePlayerLayer) {
  StartStill();
  const int playerLayer = P().playerLayer;
  P().SetHurt();
  EXPECT_EQ(P().Owner().Layer(), P().invincibleLayer);
  EXPECT_NE(P().invincibleLayer, playerLayer);
  Run(1.25f);
  EXPECT_FALSE(P().isInvincible);
  // Blinking switches the renderer on and off, so it has to finish on the enabled side or the
  // character would stay unseen.
  EXPECT_TRUE(P().spriteRenderer->Enabled());
  EXPECT_EQ(P().Owner().Layer(), playerLayer);
}

TEST_F(PlayerTest, TheShieldTakesOneHitWholly) {
  StartStill();
  SceneObject& shield = engine.ActiveScene()->CreateObject("Shield", &P().Owner());
  shield.SetActive(false);
  P().shield = &shield;
  P().ShieldStart();
  EXPECT_TRUE(shield.ActiveSelf());

  P().SetHurt();
  EXPECT_FALSE(P().isProtected);
  EXPECT_FALSE(shield.ActiveSelf());
  EXPECT_EQ(Hud().healthCount, 3);
  EXPECT_FALSE(P().isInvincible);  // no blinking either
  // This hit follows at once, with no time passing, and still counts because the shielded one
  // started no invincibility.
  P().SetHurt();
  EXPECT_EQ(Hud().healthCount, 2);
}

TEST_F(PlayerTest, TheLastHealthPointEndsTheRun) {
  StartStill();
  Hud().healthCount = 1;
  P().SetHurt();
  EXPECT_EQ(Hud().healthCount, 0);
  EXPECT_FALSE(P().Owner().ActiveSelf());
  EXPECT_FALSE(GameManager::isStart);
}

TEST_F(PlayerTest, TheMagmaTakesTheShieldOnceThenKills) {
  auto [magma, collider] = StartShieldedOverMagma();
  // A falling start tells a reset from a plain push: adding 10 to -7 would give 3, not 10. The
  // sideways speed of 3 must survive.
  rig.body->SetVelocity({3, -7});

  magma->OnTriggerBegin(*collider);
  EXPECT_TRUE(P().Owner().ActiveSelf());
  EXPECT_FALSE(P().isProtected);
  ExpectNear(rig.body->Velocity(), {3, 10});  // fall stopped, thrown up by 10

  // With the shield gone, entering the magma kills at once, even though no time has passed since
  // the bounce. Only the stay hook grants a delay.
  magma->OnTriggerBegin(*collider);
  EXPECT_FALSE(P().Owner().ActiveSelf());
  EXPECT_FALSE(GameManager::isStart);
}

TEST_F(PlayerTest, ACharacterStillInTheLavaAfterTheShieldsBounceDies) {
  auto [magma, collider] = StartShieldedOverMagma();
  magma->OnTriggerBegin(*collider);
  magma->OnTriggerStay(*collider);
  EXPECT_TRUE(P().Owner().ActiveSelf()) << "the bounce gets its moment to carry the character out";
  // One second of steps outlasts the delay after the bounce, so the same stay call that was
  // harmless before is now deadly.
  for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60);
  magma->OnTriggerStay(*collider);
  EXPECT_FALSE(P().Owner().ActiveSelf());
  EXPECT_FALSE(GameManager::isStart);
}

TEST_F(PlayerTest, ReviveLiftsAndPushesUpAndResumesTheRun) {
  StartStill();
  Hud().healthCount = 1;
  P().SetHurt();
  // The place of death is read before reviving, because Resurrect moves the character up by 2 from
  // there.
  const Vec3 died = At();
  P().Resurrect();
  EXPECT_TRUE(P().Owner().ActiveSelf());
  EXPECT_TRUE(GameManager::isStart);
  EXPECT_FALSE(P().isInvincible);
  EXPECT_NEAR(At().y, died.y + 2, 1e-4f);
  EXPECT_NEAR(rig.body->Velocity().y, 20, 1e-4f);
  EXPECT_EQ(Hud().healthCount, 3);
  EXPECT_TRUE(P().isProtected);  // the revive brings every buff, the shield among them
  P().SetHurt();                 // not invincible: the very next hit takes the shield
  EXPECT_FALSE(P().isProtected);
  P().SetHurt();
  EXPECT_EQ(Hud().healthCount, 2);
}

TEST_F(PlayerTest, TheFrameFollowsTheCharacterOnlyOutsideTheBossScene) {
  for (const char* scene : {"Main", "Boss"}) {
    SCOPED_TRACE(scene);
    Ref<SceneObject> frame;
    Load(
        [&](Scene& s) {
          BuildRun(s);
          frame = &s.CreateObject("Frame");
          // The frame is handed over while the scene is being built, so it is in place before the
          // run starts.
          rig.gm->frame = frame;
        },
        scene);
    P().GetTransform().SetPosition({2, 5, 0});
    StartRun();
    const float expected = std::string(scene) == "Main" ? 5.0f : 0.0f;
    // The character is put at height 5, so a following frame ends near 5 and an idle one stays at
    // 0. The tolerance leaves room for the first jump's movement.
    EXPECT_NEAR(frame->GetTransform().Position().y, expected, 0.5f);
  }
}

}  // namespace
}  // namespace upshot

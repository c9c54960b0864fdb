// Aiming on a gamepad and on the keyboard in the real "Main" scene: held like a finger (bullet
// time), steered by the stick or the arrow keys, fired on release with the recoil opposite the
// aim; a pad unplugged mid-aim lets the aim go without a shot.

#include "level/obstacle_manager.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/input/controls.h"
#include "support/main_scene_rig.h"
#include "run/player_projectile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace upshot {
namespace {

class ControlsAimTest : public MainSceneRig {
 protected:
  Controls& Pad() { return engine.GetInput().GetControls(); }
  /// A running attempt with the character hanging still and a pad plugged in, the level's rows
  /// put away so that no block it bumps into turns the recoil.
  void StartStill() {
    LoadMain();
    StartAttempt();
    if (ObstacleManager* level = engine.FindComponent<ObstacleManager>()) level->Clear();
    Pad().PadAttached();
    Frames(30);
  }
  void ExpectAim(Vec2 direction) {
    EXPECT_NEAR(P().aimDirection.x, direction.x, 1e-3f);
    EXPECT_NEAR(P().aimDirection.y, direction.y, 1e-3f);
  }
  size_t Bullets() { return engine.FindComponents<PlayerProjectile>().size(); }
  /// The cosine between the character's velocity and `direction`.
  float VelocityCos(Vec2 direction) {
    const Vec2 v = P().rig->Velocity();
    return (v.x * direction.x + v.y * direction.y) / (v.Length() * direction.Length());
  }
};

TEST_F(ControlsAimTest, TriggerHeldThirtyFramesSlowsTimeAndReleasesOneShotOpposedToTheStick) {
  StartStill();
  // Two aims in one attempt: the second must not inherit the first's direction or state.
  // Sticks as SDL reports them: y points down.
  const std::vector<Vec2> sticks = {{-0.8f, 0.6f}, {0.9f, 0.3f}};
  for (const Vec2 stick : sticks) {
    SCOPED_TRACE(testing::Message() << "stick " << stick.x << ", " << stick.y);
    const int bulletsBefore = Hud().BulletCount();
    const size_t flyingBefore = Bullets();
    Pad().PadAxisMoved(PadAxis::RightTrigger, 1);
    Pad().PadAxisMoved(PadAxis::LeftX, stick.x);
    Pad().PadAxisMoved(PadAxis::LeftY, stick.y);
    Frames(30);
    EXPECT_FLOAT_EQ(engine.Clock().TimeScale(), 0.1f);
    EXPECT_TRUE(P().isRotate);
    EXPECT_EQ(Hud().BulletCount(), bulletsBefore) << "nothing fires while the trigger is held";

    Pad().PadAxisMoved(PadAxis::RightTrigger, 0);
    Pad().PadAxisMoved(PadAxis::LeftX, 0);
    Pad().PadAxisMoved(PadAxis::LeftY, 0);
    Frame();
    EXPECT_FLOAT_EQ(engine.Clock().TimeScale(), 1);
    EXPECT_EQ(Hud().BulletCount(), bulletsBefore - 1);
    EXPECT_EQ(Bullets(), flyingBefore + 1) << "one shot";
    // The recoil is the aim's opposite with a tenth turned aside (about 6 degrees).
    EXPECT_LT(VelocityCos({stick.x, -stick.y}), -0.98f);
    Frames(40);
  }
}

TEST_F(ControlsAimTest, ArrowKeysTurnASpaceAimAndItsReleaseFires) {
  StartStill();
  const int bulletsBefore = Hud().BulletCount();
  Pad().KeyDown(Key::Space);
  Frame();
  EXPECT_FLOAT_EQ(engine.Clock().TimeScale(), 0.1f);
  ExpectAim({0, -1});  // a keyboard aim starts straight down
  Pad().KeyDown(Key::Left);
  Frames(60);  // a second of the player's time turns well past the quarter to the left
  Pad().KeyUp(Key::Left);
  Frame();
  ExpectAim({-1, 0});
  Pad().KeyUp(Key::Space);
  Frame();
  EXPECT_EQ(Hud().BulletCount(), bulletsBefore - 1);
  EXPECT_LT(VelocityCos({-1, 0}), -0.98f) << "thrown to the right";
}

TEST_F(ControlsAimTest, APadUnpluggedMidAimEndsTheAimWithoutAShot) {
  StartStill();
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    const int bulletsBefore = Hud().BulletCount();
    const size_t flyingBefore = Bullets();
    Pad().PadButtonDown(PadButton::South);
    Frames(10);
    ASSERT_TRUE(P().isRotate);
    Pad().PadDetached();
    Frame();
    EXPECT_FALSE(P().isRotate);
    EXPECT_FLOAT_EQ(engine.Clock().TimeScale(), 1);
    EXPECT_FALSE(P().rig->IsKinematic()) << "the character falls again";
    Frames(20);
    EXPECT_EQ(Hud().BulletCount(), bulletsBefore);
    EXPECT_EQ(Bullets(), flyingBefore);
    Pad().PadAttached();  // plugged back in: the next aim works as before
    Frame();
  }
}

}  // namespace
}  // namespace upshot

// How the aim and the shot feel in the real "Main" scene: the first press of a run takes
// effect on the frame it comes in (time slows, the character turns to the finger), and the
// release's recoil has already moved the character when the next frame is presented. Twice in
// one attempt, so that the second press starts from the first one's state.

#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "support/main_scene_rig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace upshot {
namespace {

class FeelTest : public MainSceneRig {
 protected:
  /// A screen point low on the screen, `dx` pixels beside its centre line: well below the
  /// character, whom the camera keeps above the middle.
  Vec2 LowOnScreen(float dx) {
    const Vec2 screen = engine.ScreenSize();
    return {screen.x * 0.5f + dx, screen.y * 0.15f};
  }
};

TEST_F(FeelTest, APressAimsOnItsOwnFrameAndTheShotsRecoilShowsOnTheNext) {
  LoadMain();
  StartAttempt();
  for (const float dx : {-120.0f, 160.0f}) {
    SCOPED_TRACE(testing::Message() << "pointer " << dx << " px beside the centre");
    const Vec2 finger = LowOnScreen(dx);
    engine.GetInput().PointerDown(finger);
    Frame();  // the frame the press comes in
    EXPECT_TRUE(P().isRotate) << "the aim waits a frame";
    EXPECT_FLOAT_EQ(engine.Clock().TimeScale(), 0.1f);
    Frames(20);

    const Vec3 before = P().GetTransform().Position();
    engine.GetInput().PointerUp(finger);
    Frame();  // the frame the release comes in: what the next presented frame shows
    EXPECT_FALSE(P().isRotate);
    EXPECT_FLOAT_EQ(engine.Clock().TimeScale(), 1.0f);
    const Vec3 after = P().GetTransform().Position();
    const Vec2 v = P().rig->Velocity();
    // The finger is below the character: the recoil throws it up, and away from the finger's side.
    EXPECT_GT(v.y, 0) << "no recoil yet";
    EXPECT_GT(after.y, before.y) << "the character has not moved on the frame after the release";
    EXPECT_LT(v.x * dx, 0) << "the recoil goes away from the finger's side";
    Frames(40);  // in the air again before the second press
  }
}

}  // namespace
}  // namespace upshot

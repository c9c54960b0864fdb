// The camera fit, the off-screen arrow, the ground and background, and the light flash.

#include "platform/render/follow_camera.h"
#include "platform/render/light_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_canvas.h"
#include "run/background.h"
#include "run/draw_arrow_for_out_of_sight.h"
#include "run/game_camera.h"
#include "run/light_fade.h"
#include "run/run_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace upshot {
namespace {

// Builds a small scene for each test, moves simulated time on and checks what the player would
// see: the lens size, the off-screen arrow, the ground with its backdrop, and a fading light. The
// builders run inside the load and fill the Refs that the assertions read, so nothing may touch
// those before it. The arrow is covered twice, first as plain screen geometry without a scene,
// then through the component that places it.
class PresentationTest : public RunFixture {};

TEST_F(PresentationTest, TheCameraKeepsThePhoneFieldWidthAndShrinksOnTablets) {
  struct Case {
    float width, height, size;
  };
  // Half the visible width is size * width / height: 9.6 * 1080 / 1920 and 11.7 * 1080 / 2340 both
  // give 5.4, so the two phones see the same field. The 3:4 tablet gets 7.6 * 0.75 = 5.7, slightly
  // wider.
  for (const Case c : {Case{1080, 1920, 9.6f}, Case{1536, 2048, 7.6f}, Case{1080, 2340, 11.7f}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    engine.SetScreenSize({c.width, c.height});
    Ref<FollowCamera> follow;
    Load([&](Scene& scene) {
      SceneObject& cam = scene.CreateObject("CM vcam");
      follow = &cam.AddComponent<FollowCamera>();
      // Far from every expected size, so the check passes only once the camera component has
      // replaced it.
      follow->lensOrthographicSize = 1;
      cam.AddComponent<GameCamera>();
    });
    Frame();
    EXPECT_NEAR(follow->lensOrthographicSize, c.size, 0.05f);
  }
}

TEST_F(PresentationTest, TheArrowMeetsTheScreenEdgeTowardsTheTarget) {
  struct Case {
    const char* where;
    // Both are in pixels with y growing upward. The edge point is where the line from the screen's
    // centre to the target leaves the screen, or the target itself when that is inside.
    Vec2 target, edge;
  };
  // A 1080 x 1920 screen: centre (540, 960), diagonal slope 16/9.
  const std::vector<Case> cases = {
      {"inside", {100, 100}, {100, 100}},
      {"straight above", {540, 3000}, {540, 1920}},
      {"straight below", {540, -500}, {540, 0}},
      {"right on the centre line", {2000, 960}, {1080, 960}},
      {"left on the centre line", {-100, 960}, {0, 960}},
      {"above, slightly right", {600, 3000}, {540 + 60.0f * 960 / 2040, 1920}},
      {"above, steeply left", {500, 3000}, {540 - 40.0f * 960 / 2040, 1920}},
      {"above, far left", {-1000, 1000}, {0, 960 + 540.0f * 40 / 1540}},
      {"above, far right", {3000, 1000}, {1080, 960 + 540.0f * 40 / 2460}},
      {"below, far right", {3000, 900}, {1080, 960 - 540.0f * 60 / 2460}},
      {"below, steeply right", {600, -1000}, {540 + 60.0f * 960 / 1960, 0}},
      {"below, steeply left", {500, -1000}, {540 - 40.0f * 960 / 1960, 0}},
      {"on the screen's edge counts as outside", {0, 500}, {0, 960 + 540.0f * -460 / 540}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // For (600, 3000) the offset from the centre is (60, 2040), steeper than 16/9, so the line
    // leaves through the top: 960 up, at x = 540 + 60 * 960 / 2040, about 568.2.
    const Vec2 edge = DrawArrowForOutOfSight::CalculateIntersectionBetter(c.target.x, c.target.y, 1080, 1920);
    ExpectNear(edge, c.edge, 0.01f);
  }
}

class ArrowTest : public RunFixture {
 protected:
  static const Template& ArrowTemplate() {
    static const Template tpl{"Arrow", [](SceneObject& root) {
                                RectTransform& rect = root.AddComponent<RectTransform>();
                                // Equal anchors make a single point, here the parent's lower-left
                                // corner, so the arrow does not stretch with the canvas.
                                rect.anchorMin = rect.anchorMax = {0, 0};
                                root.AddComponent<UiImage>();
                              }};
    return tpl;
  }

  void LoadArrowScene() {
    Load([this](Scene& scene) {
      rig.camera = &scene.CreateObject("Main Camera").AddComponent<Camera>();
      SceneObject& canvas = scene.CreateObject("Canvas");
      canvas.AddComponent<UiCanvas>();
      SceneObject& original = engine.Instantiate(ArrowTemplate(), &canvas);
      original.SetActive(false);
      boss = &scene.CreateObject("Boss");
      auto& drawer = scene.CreateObject("Arrows").AddComponent<DrawArrowForOutOfSight>();
      drawer.arrow = &original;
      drawer.root = &canvas;
      drawer.boss = boss;
    });
  }
  /// Places the target and lets a physics step place the arrow.
  SceneObject* ArrowFor(Vec3 target) {
    boss->GetTransform().SetPosition(target);
    // The frame lasts exactly one fixed step; a shorter one might end before physics has run.
    Frame(engine.Clock().FixedDeltaTime());
    // Null until an arrow has been needed once. After that the same object comes back even while
    // hidden, so callers must check ActiveSelf too.
    return engine.FindComponent<DrawArrowForOutOfSight>()->arrowObject.Get();
  }

  Ref<SceneObject> boss;
};

TEST_F(ArrowTest, NoArrowWhileTheTargetIsOnScreen) {
  LoadArrowScene();
  EXPECT_EQ(ArrowFor({1, 1, 0}), nullptr);
}

TEST_F(ArrowTest, ATargetStraightRightGetsAnArrowOnTheRightEdgePointingRight) {
  LoadArrowScene();
  const Vec2 screen = engine.ScreenSize();
  SceneObject* arrow = ArrowFor({20, 0, 0});
  ASSERT_NE(arrow, nullptr);
  EXPECT_TRUE(arrow->ActiveSelf());
  ExpectNear(arrow->GetTransform().Position().xy(), {screen.x, screen.y / 2});
  // Zero points up and clockwise is negative, so right is -90.
  EXPECT_NEAR(arrow->GetTransform().Rotation().AngleZ(), -90, 0.01f);

  // Above and slightly right: the top edge, turned a little clockwise from up.
  arrow = ArrowFor({0.5f, 20, 0});
  ASSERT_NE(arrow, nullptr);
  EXPECT_NEAR(arrow->GetTransform().Position().y, screen.y, 0.01f);
  // The direction (0.5, 20) leans atan(0.5 / 20), about 1.4 degrees, off vertical.
  const float angle = arrow->GetTransform().Rotation().AngleZ();
  EXPECT_LT(angle, 0);
  EXPECT_GT(angle, -10);

  // Back on screen: the same arrow hides and is kept for next time.
  EXPECT_EQ(ArrowFor({0, 0, 0}), arrow);
  EXPECT_FALSE(arrow->ActiveSelf());
}

TEST_F(PresentationTest, TheGroundSinksAwayAndComesBack) {
  Ref<Background> background;
  Ref<SceneObject> bottom;
  Ref<SpriteRenderer> bg;
  // The standard scene is needed here, since StartRun goes through its HUD and character.
  LoadRun([&](Scene& scene) {
    SceneObject& holder = scene.CreateObject("Background");
    background = &holder.AddComponent<Background>();
    // Unlike the ground, this renderer is not assigned to a field: the component has to find it by
    // itself.
    bg = &scene.CreateObject("BG", &holder).AddComponent<SpriteRenderer>();
    bottom = &scene.CreateObject("Bottom");
    bottom->GetTransform().SetPosition({0, 1.72f, 0});
    background->bottom = bottom;
  });
  StartRun();  // the first jump sinks the ground
  Run(0.6f);
  EXPECT_FALSE(bottom->ActiveSelf());
  EXPECT_NEAR(bottom->GetTransform().Position().y, 0, 1e-4f);
  EXPECT_NE(bg->GetMaterial().mainTextureOffset.y, 0);  // the parallax follows the climb

  GameManager::Instance()->run.Lose();  // the ground comes back once the run is over
  background->ShowBottom();
  // The repeated call comes while the ground is still rising; it must neither restart from a wrong
  // height nor carry it past 1.72.
  background->ShowBottom();
  Run(0.6f);
  EXPECT_TRUE(bottom->ActiveSelf());
  EXPECT_NEAR(bottom->GetTransform().Position().y, 1.72f, 1e-4f);
  ExpectNear(bg->GetMaterial().mainTextureOffset, {0, 0});
}

TEST_F(PresentationTest, ALightFlashesAndFadesOverTheSquareOfItsDuration) {
  struct Case {
    // The time until the light goes out, which is fadeDuration squared: 2 gives 4 seconds.
    float fadeDuration, seconds;
  };
  for (const Case c : {Case{1, 1}, Case{2, 4}}) {
    SCOPED_TRACE(testing::Message() << "fadeDuration " << c.fadeDuration);
    Ref<Light2D> light;
    Load([&](Scene& scene) {
      SceneObject& fx = scene.CreateObject("Flash");
      light = &fx.AddComponent<Light2D>();
      fx.AddComponent<LightFade>().fadeDuration = c.fadeDuration;
    });
    EXPECT_TRUE(light->Enabled());
    Run(c.seconds / 2);
    // Half the intensity at half the time fits a straight fade from 30 to 0. With a one-second
    // fade, the tolerance of 1 is worth 1/30 s.
    EXPECT_NEAR(light->intensity, 15, 1);
    // Checks on both sides of the end, at 0.95 s and 1.05 s for the one-second case, pin down when
    // the light switches off.
    Run(c.seconds / 2 - 0.05f);
    EXPECT_TRUE(light->Enabled());
    Run(0.1f);
    EXPECT_FALSE(light->Enabled());
    EXPECT_NEAR(light->intensity, 0, 1e-4f);
  }
}

}  // namespace
}  // namespace upshot

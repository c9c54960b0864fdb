// The windowed start's order on SDL's dummy video driver: a scene that opens with the loading
// screen has that look on screen before it loads; any other scene shows with its own first
// frame; and a failure beside the video leaves no window.

#include "app/window_start.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "scenes/scene_registry.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scoped_env.h"
#include "support/test_services.h"

namespace upshot {
namespace {

class WindowStartTest : public ::testing::Test, protected TestServices {
 protected:
  void SetUp() override { RegisterScenes(engine); }
  std::string ActiveScene() const { return engine.ActiveScene() ? engine.ActiveScene()->Name() : ""; }

  ScopedEnv driver{"SDL_VIDEODRIVER", "dummy"};
  Engine engine{Wire()};
  SdlBackend backend;
  WindowStart start;
};

TEST_F(WindowStartTest, TheLoadingLookShowsBeforeTheSceneThatOpensWithIt) {
  struct Case {
    const char* scene;
    bool loadingFirst;
  };
  // Twice over: a second start in the same process goes as the first.
  for (const Case c : {Case{"Main", true}, Case{"WindowTest", false}, Case{"Main", true}}) {
    SCOPED_TRACE(c.scene);
    std::string error;
    bool besideWent = false;
    ASSERT_TRUE(start.StartVideo(
        backend,
        [&] {
          besideWent = true;
          return true;
        },
        &error))
        << error;
    EXPECT_TRUE(besideWent) << "the services' start was skipped";
    ASSERT_TRUE(start.OpenWindow(backend, engine, {}, c.scene, &error)) << error;
    EXPECT_EQ(backend.IsShown(), c.loadingFirst);
    EXPECT_EQ(ActiveScene() == "Loading", c.loadingFirst);

    start.LoadFirstScene(backend, engine, c.scene);
    EXPECT_EQ(ActiveScene(), c.scene);
    backend.Run(engine, 1, nullptr);
    EXPECT_TRUE(backend.IsShown()) << "the scene's first frame came without the window";

    const StartTimes& t = start.Times();
    EXPECT_LE(t.began, t.videoStarted);
    EXPECT_LE(t.videoStarted, t.opening);
    EXPECT_LE(t.opening, t.rendererMade);
    if (c.loadingFirst) {
      EXPECT_LE(t.rendererMade, t.showing);
      EXPECT_LE(t.showing, t.shown);
      EXPECT_GT(t.firstFrameWorkMs, 0);
    } else {
      EXPECT_EQ(t.shown, StartTimes::Clock::time_point{});
    }
    backend.Close();
  }
}

TEST_F(WindowStartTest, AFailureBesideTheVideoLeavesNoWindow) {
  std::string error = "left over";
  EXPECT_FALSE(start.StartVideo(
      backend, [] { return false; }, &error));
  EXPECT_TRUE(error.empty()) << "the work beside says why itself: " << error;
  EXPECT_FALSE(backend.IsOpen());
  // The game can still start over: nothing of the first try stays in the way.
  ASSERT_TRUE(start.StartVideo(backend, nullptr, &error)) << error;
  ASSERT_TRUE(start.OpenWindow(backend, engine, {}, "Main", &error)) << error;
  EXPECT_TRUE(backend.IsShown());
}

}  // namespace
}  // namespace upshot

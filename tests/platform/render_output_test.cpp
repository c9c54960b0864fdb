// Where drawing goes: screenshots, the offscreen target, the headless backend and the asset
// directory.

#include "platform/render_fixture.h"

namespace upshot {
namespace {

using namespace render_fixture;

// The 1 x 1 unit sprite covers 20 x 20 px in the middle of the screen, so (50, 100) is sprite and
// (2, 2) is background.
TEST_F(RenderTest, SavePngWritesTheDrawnFrameOpaque) {
  AddSprite("red", {0, 0});
  camera->background = Color::Hex(0x0000ff);
  Draw();
  const fs::path file = spriteDir / "shot.png";
  std::string error;
  ASSERT_TRUE(renderer->SavePng(file, &error)) << error;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // The loader picks a pixel format to suit the file; converting to ARGB8888 makes the comparison
  // with 0xAARRGGBB values valid.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(argb, nullptr);
  EXPECT_EQ(argb->w, 100);
  EXPECT_EQ(argb->h, 200);
  // The pitch is in bytes, hence the division by 4 to step in whole pixels. Here y counts from the
  // top, unlike in At.
  auto pixel = [&](int x, int y) { return static_cast<Uint32*>(argb->pixels)[y * argb->pitch / 4 + x]; };
  // The leading ff is the alpha: the saved frame must be opaque as well as the right colour.
  EXPECT_EQ(pixel(50, 100), 0xffff0000u);
  EXPECT_EQ(pixel(2, 2), 0xff0000ffu);
  SDL_FreeSurface(argb);
  // The parent directory does not exist. Saving must fail and name the path in the error, not
  // create the directory.
  EXPECT_FALSE(renderer->SavePng(spriteDir / "no_such_dir" / "shot.png", &error));
  EXPECT_NE(error.find("no_such_dir"), std::string::npos) << error;
}

TEST_F(RenderTest, AnOffscreenTargetFollowsTheEngineScreenSize) {
  // The renderer was made at 100 x 200; the next Draw has to pick up the new size by itself.
  engine.SetScreenSize({60, 80});
  Draw();
  EXPECT_EQ(renderer->OutputSize(), (Vec2{60, 80}));
  EXPECT_EQ(renderer->Textures().SpriteDir(), spriteDir) << "the sprite directory is kept";
}

TEST(HeadlessBackendTest, RunsFixedStepsUntilTheFrameCountOrAQuit) {
  Engine engine;
  engine.RegisterScene("Test", [](Scene&) {});
  engine.LoadScene("Test");
  HeadlessBackend backend;
  int pressedFrames = 0, calls = 0;
  // The callback runs once a frame. Sixty frames advance the clock by one second, so a step is
  // 1/60 s.
  backend.Run(engine, 60, [&](Engine& e) {
    ++calls;
    // The pointer is not released again, so a sum of 1 shows that PointerPressed reports the
    // moment of pressing and not the holding.
    if (calls == 5) e.GetInput().PointerDown({10, 10});
    pressedFrames += e.GetInput().PointerPressed();
  });
  EXPECT_EQ(backend.FramesRun(), 60u);
  EXPECT_NEAR(engine.Clock().UnscaledTime(), 1.0f, 1e-4f);
  EXPECT_EQ(pressedFrames, 1) << "a press lasts one frame";
  // The test set no size, so this is the default portrait screen.
  EXPECT_EQ(engine.ScreenSize(), (Vec2{540, 960}));

  calls = 0;
  // A frame count of 0 runs until a quit is requested. The tenth callback asks for it and its
  // frame is not stepped, so 9 frames join the earlier 60: FramesRun adds up over calls to Run.
  backend.Run(engine, 0, [&](Engine&) {
    if (++calls == 10) backend.RequestQuit();
  });
  EXPECT_EQ(calls, 10);
  EXPECT_EQ(backend.FramesRun(), 69u) << "the frame that asked to quit does not step";
  backend.Run(engine, 5, {});
  EXPECT_EQ(backend.FramesRun(), 69u) << "a quit stays requested";
}

TEST(HeadlessBackendTest, SavesAScreenshotOfTheEngineScreen) {
  Engine engine;
  engine.RegisterScene("Test", [](Scene&) {});
  engine.LoadScene("Test");
  engine.SetScreenSize({64, 48});
  HeadlessBackend backend;
  const fs::path file = fs::temp_directory_path() / ("upshot_headless_" + std::to_string(getpid()) + ".png");
  std::string error;
  EXPECT_FALSE(backend.SaveScreenshot(file, &error)) << "nothing has run yet";
  backend.Run(engine, 1, {});
  ASSERT_TRUE(backend.SaveScreenshot(file, &error)) << error;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->w, 64);
  EXPECT_EQ(loaded->h, 48);
  SDL_FreeSurface(loaded);
  fs::remove(file);
}

TEST(AssetDirTest, OverrideThenBesideTheExecutableThenInstalledThenTheBuildTree) {
  const fs::path root = fs::temp_directory_path() / ("upshot_assets_" + std::to_string(getpid()));
  fs::create_directories(root / "game" / "assets");
  fs::create_directories(root / "bare");
  fs::create_directories(root / "prefix" / "bin");
  fs::create_directories(root / "prefix" / "share" / "upshot" / "sprites");
  fs::create_directories(root / "empty" / "share" / "upshot");  // no sprites: not an install
  // The override wins without having to exist: "mine" is not created above.
  EXPECT_EQ(FindAssetDir(root / "mine", root / "game" / "upshot"), root / "mine");
  // The executable itself is not there either; its path alone leads to the assets directory beside
  // it.
  EXPECT_EQ(FindAssetDir({}, root / "game" / "upshot"), root / "game" / "assets");
  EXPECT_EQ(FindAssetDir({}, root / "prefix" / "bin" / "upshot"), root / "prefix" / "share" / "upshot");
  // Mirrors the last stage of the lookup: the build tree's assets if that directory exists on this
  // machine, else the source tree's.
  const fs::path fallback =
      fs::is_directory(UPSHOT_BUILD_ASSETS) ? fs::path(UPSHOT_BUILD_ASSETS) : fs::path(UPSHOT_SOURCE_ASSETS);
  EXPECT_EQ(FindAssetDir({}, root / "bare" / "upshot"), fallback);
  EXPECT_EQ(FindAssetDir({}, root / "empty" / "bin" / "upshot"), fallback);
  // Neither an override nor an executable path is known, which must still reach the fallback.
  EXPECT_EQ(FindAssetDir({}, {}), fallback);
  fs::remove_all(root);
}

}  // namespace
}  // namespace upshot

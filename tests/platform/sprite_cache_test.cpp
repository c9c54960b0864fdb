// The sprite cache: placeholders for missing pictures, the sizes it rasterizes and frees, what a
// scene load prepares, band rasterizing and the texture budget.

#include "platform/render_fixture.h"

namespace upshot {
namespace {

using namespace render_fixture;

TEST_F(RenderTest, AMissingOrBrokenSpriteDrawsThePlaceholderAndIsReportedOnce) {
  for (const char* name : {"no_such_sprite", "broken"}) {
    SpriteRenderer& r = AddSprite(name, {0, 0});
    Log::BeginCapture();
    Draw();
    Draw();
    std::vector<Log::Line> lines = Log::EndCapture();
    EXPECT_PRED2(Near, At(50, 100), (Rgb{255, 0, 255})) << name;
    int reports = 0;
    for (const Log::Line& line : lines)
      reports += line.level == Log::Level::Warning && line.text.find(name) != std::string::npos &&
                 line.text.find((spriteDir / name).string()) != std::string::npos;
    EXPECT_EQ(reports, 1) << name << ": the path is reported once";
    r.SetEnabled(false);
  }
}

TEST_F(RenderTest, WithoutEvenThePlaceholderAMagentaCheckerShows) {
  fs::path bare = MakeSpriteDir(false);
  renderer->Textures().SetSpriteDir(bare);
  AddSprite("no_such_sprite", {0, 0}, {4, 4});
  Log::BeginCapture();
  Draw();
  Log::EndCapture();
  bool magenta = false, black = false;
  for (int x = 15; x < 85; x += 5) {
    magenta |= Near(At(x, 100), Rgb{255, 0, 255});
    black |= Near(At(x, 100), kBlack);
  }
  EXPECT_TRUE(magenta && black);
  fs::remove_all(bare);
}

TEST(TextureCacheTest, SizesRoundUpToTwoStepsPerOctaveAndEightFrom256) {
  const std::pair<int, int> cases[] = {{-5, 8},      {0, 8},       {1, 8},       {8, 8},
                                       {9, 12},      {13, 16},     {100, 128},   {129, 192},
                                       {256, 256},   {257, 288},   {520, 576},   {1000, 1024},
                                       {1025, 1152}, {1600, 1664}, {1999, 2048}, {5000, 2048}};
  for (auto [px, rounded] : cases) EXPECT_EQ(TextureCache::RoundSize(px), rounded) << px;
}

TEST_F(RenderTest, AStretchedSpriteIsRasterizedToCoverItsBoxAndUnusedSizesAreFreed) {
  TextureCache& cache = renderer->Textures();
  const SpriteTexture* tex = cache.Get(Sprite::Named("wide"), 20, 20);
  ASSERT_NE(tex, nullptr);
  EXPECT_GE(tex->height, 20);
  EXPECT_GE(tex->width, 40);
  EXPECT_NEAR(cache.Aspect(Sprite::Named("wide")), 2.0f, 0.01f);
  const uint64_t loads = cache.LoadCount();
  EXPECT_EQ(cache.Get(Sprite::Named("wide"), 19, 18), tex) << "the same size step is reused";
  EXPECT_EQ(cache.LoadCount(), loads);
  EXPECT_EQ(cache.Get(Sprite{}, 20, 20), nullptr) << "no sprite, no texture";
  for (uint64_t i = 0; i < TextureCache::kUnusedFrames + 120; ++i) cache.EndFrame();
  EXPECT_EQ(cache.TextureCount(), 0u);
}

TEST_F(RenderTest, ScaledSpritesReuseALargerSizeAndPlainRectanglesStaySmall) {
  TextureCache& cache = renderer->Textures();
  const SpriteTexture* big = cache.Get(Sprite::Named("wide"), 800, 400);
  ASSERT_NE(big, nullptr);
  const uint64_t loads = cache.LoadCount();
  for (int px = 800; px >= 260; px -= 7) EXPECT_EQ(cache.Get(Sprite::Named("wide"), px, px / 2), big) << px;
  EXPECT_EQ(cache.LoadCount(), loads) << "shrinking to a quarter draws from the one texture";
  EXPECT_NE(cache.Get(Sprite::Named("wide"), 180, 90), big) << "far smaller gets a size of its own";
  // A panel's pop-in overshoots its size for a few frames: the size step below, stretched.
  EXPECT_EQ(cache.Get(Sprite::Named("wide"), 860, 430), big) << "an eighth larger at most";
  EXPECT_EQ(cache.LoadCount(), loads + 1);
  EXPECT_NE(cache.Get(Sprite::Named("wide"), 1000, 500), big) << "far larger gets a size of its own";

  const fs::path dir = fs::temp_directory_path() / "upshot_flat_sprites";
  fs::create_directories(dir);
  std::ofstream(dir / "fill.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
                                     R"(<rect x="0" y="0" width="16" height="16" fill="#ffffff"/></svg>)";
  cache.SetSpriteDir(dir);
  const SpriteTexture* fill = cache.Get(Sprite::Named("fill"), 2000, 2000);
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->width, 8) << "a plain rectangle is stretched from a tiny texture";
  EXPECT_EQ(cache.Get(Sprite::Named("fill"), 3000, 900), fill);
  // A vignette: one gradient over the whole picture has no edge a large texture would keep.
  std::ofstream(dir / "vignette.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="9" height="16"><defs><radialGradient id="g">)"
         R"(<stop offset="0" stop-color="#f00" stop-opacity="0"/><stop offset="1" stop-color="#f00"/>)"
         R"svg(</radialGradient></defs><rect x="0" y="0" width="9" height="16" fill="url(#g)"/></svg>)svg";
  const SpriteTexture* vignette = cache.Get(Sprite::Named("vignette"), 1080, 1920);
  ASSERT_NE(vignette, nullptr);
  EXPECT_EQ(vignette->height, TextureCache::kGradientCoverMaxSize);
  fs::remove_all(dir);
}

/// A scene's camera as the fixture's: 10 units high, centred on 0.
void SceneCamera(Scene& scene) {
  SceneObject& cam = scene.CreateObject("Camera");
  cam.GetTransform().SetPosition({0, 0, -10});
  cam.AddComponent<Camera>().orthographicSize = 5;
}

/// A canvas of one unit a pixel holding an image of `size` units at its centre; the image's object.
SceneObject& CentredImage(Scene& scene, Vec2 size, const char* sprite) {
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<UiCanvas>().referenceResolution = {100, 200};
  SceneObject& panel = scene.CreateObject("Panel", &canvas);
  auto& rt = panel.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
  rt.sizeDelta = size;
  panel.AddComponent<UiImage>().sprite = Sprite::Named(sprite);
  return panel;
}

TEST_F(RenderTest, ASceneShowsNothingItsLoadDidNotPrepareHiddenPooledSwappedAndScaledToo) {
  engine.RegisterScene("Prepared", [](Scene& scene) {
    SceneCamera(scene);
    SceneObject& shown = scene.CreateObject("Shown");
    shown.AddComponent<SpriteRenderer>().sprite = Sprite::Named("red");
    AnimatorState walk;
    walk.frames = {Sprite::Named("stack")};
    shown.AddComponent<Animator>().states = {walk};
    SceneObject& pooled = scene.CreateObject("Pooled");
    pooled.AddComponent<SpriteRenderer>().sprite = Sprite::Named("blue");
    pooled.SetActive(false);
    SceneObject& panel = CentredImage(scene, {80, 40}, "wide");
    panel.GetTransform().SetLocalScale({0, 0, 1});  // about to pop in
    SceneObject& badge = scene.CreateObject("Badge", &shown);
    badge.AddComponent<SpriteRenderer>().sprite = Sprite::Named("white");
    badge.GetTransform().SetLocalScale({0, 0, 0});  // a world sprite about to pop in
    auto& posed = scene.CreateObject("Posed").AddComponent<SpriteRenderer>();
    posed.sprite = Sprite::Named("red");
    posed.alternates = {Sprite::Named("halves")};  // a pose game code swaps in
  });
  TextureCache& cache = renderer->Textures();
  // The pooled copy shows long after the load, when the worker is through, and then in the
  // first frame, before the worker got to it: both draw from what the load planned.
  for (const int pooledShows : {1000, 0}) {
    SCOPED_TRACE("pooled copy shown at frame " + std::to_string(pooledShows));
    cache.Clear();  // nothing left over from the first round
    engine.LoadScene("Prepared");
    renderer->PrepareScene(engine);
    const uint64_t drawLoads = cache.DrawLoadCount();
    Scene& scene = *engine.ActiveScene();
    SceneObject& shown = *scene.Roots()[1];
    SceneObject& panel = *scene.Roots()[3]->Children().front();
    SceneObject& badge = *shown.Children().front();
    uint64_t loadsOnceReady = 0;
    for (int frame = 0; frame < 2 * static_cast<int>(TextureCache::kUnusedFrames); ++frame) {
      if (frame == 400 && pooledShows > 0) {
        // Frames go on while the worker finishes; from then on nothing is rasterized at all.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (cache.PreparingInBackground() && std::chrono::steady_clock::now() < giveUp) {
          Draw();
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(cache.PreparingInBackground());
        loadsOnceReady = cache.LoadCount();
      }
      // The panel pops in over the first frames, the badge a while later.
      const float scale = std::min(1.0f, static_cast<float>(frame) / 30);
      panel.GetTransform().SetLocalScale({scale, scale, 1});
      const float grown = std::clamp(static_cast<float>(frame - 600) / 30, 0.0f, 1.0f);
      badge.GetTransform().SetLocalScale({grown, grown, 1});
      if (frame == 500) scene.Roots()[4]->GetComponent<SpriteRenderer>()->sprite = Sprite::Named("halves");
      if (frame == pooledShows) scene.Roots()[2]->SetActive(true);
      engine.Step(1.0f / 60);
      Draw();
    }
    EXPECT_EQ(cache.DrawLoadCount(), drawLoads) << "every frame drew from prepared textures";
    if (pooledShows > 0) {
      EXPECT_EQ(cache.LoadCount(), loadsOnceReady) << "the worker made them all";
    }
  }
}

TEST_F(RenderTest, AHiddenPanelsPictureWaitsForItsShowAndThenDrawsFromThePlannedSize) {
  engine.RegisterScene("Panel", [](Scene& scene) {
    SceneCamera(scene);
    CentredImage(scene, {100, 200}, "halves").SetActive(false);
  });
  TextureCache& cache = renderer->Textures();
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE("scene load " + std::to_string(load + 1));
    engine.LoadScene("Panel");
    renderer->PrepareScene(engine);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (cache.PreparingInBackground() && std::chrono::steady_clock::now() < giveUp) Draw();
    EXPECT_GE(cache.FirstShowBytes(), TextureCache::kFirstShowFromBytes);
    const uint64_t loads = cache.LoadCount(), drawLoads = cache.DrawLoadCount();
    engine.ActiveScene()->Roots()[1]->Children().front()->SetActive(true);
    engine.Step(1.0f / 60);
    Draw();
    EXPECT_GT(cache.LoadCount(), loads) << "made at its show";
    EXPECT_EQ(cache.DrawLoadCount(), drawLoads) << "at a size the load planned";
    EXPECT_TRUE(Near(At(25, 100), kRed)) << At(25, 100);
    EXPECT_TRUE(Near(At(75, 100), kBlue)) << At(75, 100);
  }
}

TEST_F(RenderTest, ASceneLoadedWhileTheLastOneIsStillPreparingStartsAfresh) {
  engine.RegisterScene("Many", [](Scene& scene) {
    SceneCamera(scene);
    for (const char* name : {"red", "blue", "white", "halves", "stack", "wide"}) {
      SceneObject& hidden = scene.CreateObject(name);
      hidden.AddComponent<SpriteRenderer>().sprite = Sprite::Named(name);
      hidden.SetActive(false);
    }
  });
  TextureCache& cache = renderer->Textures();
  for (int load = 0; load < 3; ++load) {
    engine.LoadScene("Many");
    renderer->PrepareScene(engine);  // the last load's worker is dropped where it stands
  }
  const uint64_t drawLoads = cache.DrawLoadCount();
  for (SceneObject* hidden : engine.ActiveScene()->Roots()) hidden->SetActive(true);
  engine.Step(1.0f / 60);
  Draw();
  EXPECT_EQ(cache.DrawLoadCount(), drawLoads);
}

TEST(SvgRasterTest, APictureCutInBandsMatchesTheWholeOne) {
  // Across the height and across the width, with a view box of its own scale.
  const std::string tall =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="120" viewBox="0 0 30 60">)"
      R"(<circle cx="15" cy="30" r="14" fill="#3060c0"/></svg>)";
  const std::string wide = R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="64">)"
                           R"(<ellipse cx="64" cy="32" rx="60" ry="30" fill="#c03060"/></svg>)";
  for (const std::string* svg : {&tall, &wide}) {
    RasterBatch batch;
    batch.Add(*svg, RasterBatch::kBandFrom);
    batch.Run(4);
    SDL_Surface* banded = batch.Take(0);
    SDL_Surface* whole = RasterizeSvg(*svg, RasterBatch::kBandFrom);
    ASSERT_NE(banded, nullptr);
    ASSERT_NE(whole, nullptr);
    ASSERT_EQ(banded->w, whole->w);
    ASSERT_EQ(banded->h, whole->h);
    int off = 0;
    for (int y = 0; y < whole->h; ++y)
      for (int x = 0; x < whole->w * 4; ++x) {
        const int a = static_cast<const Uint8*>(banded->pixels)[y * banded->pitch + x];
        const int b = static_cast<const Uint8*>(whole->pixels)[y * whole->pitch + x];
        off += std::abs(a - b) > 4;  // anti-aliasing along a cut may round a shade apart
      }
    EXPECT_EQ(off, 0);
    SDL_FreeSurface(banded);
    SDL_FreeSurface(whole);
  }
}

TEST(TextureCacheFirstShow, AHiddenPanelsWindowIsMadeWhenFirstDrawnAndFreedOnceHiddenAWhile) {
  const fs::path dir = MakeSpriteDir();
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(sdl, nullptr);
  {
    TextureCache cache(sdl, dir);
    const Sprite window = Sprite::Named("wide"), pooled = Sprite::Named("dot"), shown = Sprite::Named("red");
    auto finishBackground = [&] {
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (cache.PreparingInBackground() && std::chrono::steady_clock::now() < giveUp) {
        cache.EndFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      ASSERT_FALSE(cache.PreparingInBackground());
    };
    // The same scene loaded twice, the second time while the window is showing.
    for (int load = 0; load < 2; ++load) {
      SCOPED_TRACE("scene load " + std::to_string(load + 1));
      cache.BeginPreparing();
      // A hidden panel's window that pops in (a large size and its small ones) and a large
      // pooled copy in the world.
      cache.PrepareScaled(window, 800, 400, TextureCache::Shown::OnFirstShow);
      cache.Prepare(pooled, 400, 400, TextureCache::Shown::Later);
      cache.FinishPreparing();
      finishBackground();
      const size_t atLoad = cache.Bytes();
      EXPECT_GE(atLoad, size_t{400} * 400 * 4) << "the pooled copy is made at the load";
      EXPECT_GE(cache.FirstShowBytes(), TextureCache::kFirstShowFromBytes) << "the window's large sizes wait";
      const uint64_t atLoadLoads = cache.LoadCount(), drawLoads = cache.DrawLoadCount();
      SpriteTexture first{};
      uint64_t madeLoads = 0;
      // Shown, hidden long enough to go, shown again: made at the same planned sizes each time.
      for (int show = 0; show < 2; ++show) {
        const uint64_t before = cache.LoadCount();
        const SpriteTexture* tex = cache.Get(window, 800, 400);
        ASSERT_NE(tex, nullptr);
        EXPECT_GE(tex->width, 800);
        if (show == 0) {
          first = *tex;
          madeLoads = cache.LoadCount() - before;
        }
        EXPECT_EQ(tex->width, first.width);
        EXPECT_EQ(tex->height, first.height);
        EXPECT_EQ(cache.LoadCount() - before, madeLoads);
        EXPECT_EQ(cache.Bytes(), atLoad + cache.FirstShowBytes());
        if (show == 1) break;
        for (uint64_t frame = 0; frame < TextureCache::kUnusedFrames + 120; ++frame) cache.EndFrame();
        EXPECT_EQ(cache.Bytes(), atLoad)
            << "the window went once hidden a while; the rest stayed, unused too";
      }
      EXPECT_GT(madeLoads, 0u);
      EXPECT_EQ(cache.LoadCount(), atLoadLoads + 2 * madeLoads);
      EXPECT_EQ(cache.DrawLoadCount(), drawLoads) << "every size drawn was one the load planned";
    }
    // The next scene asks for one sprite: the last scene's others go before it is prepared.
    cache.BeginPreparing();
    cache.Prepare(shown, 16, 16);
    cache.FinishPreparing();
    finishBackground();
    EXPECT_EQ(cache.TextureCount(), 1u);
    EXPECT_EQ(cache.FirstShowBytes(), 0u);
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(target);
  fs::remove_all(dir);
}

/// A software renderer of its own, for a cache without an engine.
struct OwnRenderer {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
  ~OwnRenderer() {
    if (sdl) SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
  }
};

TEST(TextureCacheFirstShow, AWindowNamedAheadIsMadeOffTheFrameAtTheSizesItsShowWouldMake) {
  const fs::path dir = MakeSpriteDir();
  OwnRenderer own;
  ASSERT_NE(own.sdl, nullptr);
  {
    TextureCache cache(own.sdl, dir);
    const Sprite window = Sprite::Named("wide");
    auto untilDone = [&](const auto& busy) {
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (busy() && std::chrono::steady_clock::now() < giveUp) {
        cache.EndFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      ASSERT_FALSE(busy());
    };
    auto load = [&] {
      cache.BeginPreparing();
      cache.PrepareScaled(window, 800, 400, TextureCache::Shown::OnFirstShow);
      cache.FinishPreparing();
      untilDone([&] { return cache.PreparingInBackground(); });
    };
    auto nameAhead = [&] {
      cache.BeginAhead();
      cache.PrepareScaled(window, 800, 400, TextureCache::Shown::Later);
      cache.FinishAhead();
    };
    // Without a word ahead, the show makes the sizes: what the rest must match.
    load();
    const size_t atLoad = cache.Bytes();
    uint64_t before = cache.LoadCount();
    const SpriteTexture* tex = cache.Get(window, 800, 400);
    ASSERT_NE(tex, nullptr);
    const SpriteTexture atShow = *tex;
    const uint64_t showLoads = cache.LoadCount() - before;
    ASSERT_GT(showLoads, 0u);
    ASSERT_EQ(cache.Bytes(), atLoad + cache.FirstShowBytes());

    // Named ahead and given the frames: the show finds every size made and makes nothing.
    // A second load, a second show, and a window named twice while on its way.
    for (int run = 0; run < 2; ++run) {
      SCOPED_TRACE("load " + std::to_string(run + 2));
      load();
      before = cache.LoadCount();
      nameAhead();
      nameAhead();
      EXPECT_TRUE(cache.MakingAhead());
      untilDone([&] { return cache.MakingAhead(); });
      EXPECT_EQ(cache.LoadCount() - before, showLoads) << "each size once";
      EXPECT_EQ(cache.Bytes(), atLoad + cache.FirstShowBytes());
      before = cache.LoadCount();
      tex = cache.Get(window, 800, 400);
      ASSERT_NE(tex, nullptr);
      EXPECT_EQ(cache.LoadCount(), before) << "nothing left for the show";
      EXPECT_EQ(tex->width, atShow.width);
      EXPECT_EQ(tex->height, atShow.height);
    }

    // Shown before the worker is done: the pop-in's first, small frames draw from the sizes
    // made at the load and wait; the frame that needs a large size has it, the same one, and
    // what the worker brings after is not made twice.
    load();
    nameAhead();
    before = cache.LoadCount();
    ASSERT_NE(cache.Get(window, 40, 20), nullptr);
    EXPECT_EQ(cache.LoadCount(), before) << "a small frame of the pop-in waits for the worker";
    tex = cache.Get(window, 800, 400);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width, atShow.width);
    EXPECT_EQ(tex->height, atShow.height);
    EXPECT_EQ(cache.Bytes(), atLoad + cache.FirstShowBytes());
    untilDone([&] { return cache.MakingAhead(); });
    EXPECT_EQ(cache.Bytes(), atLoad + cache.FirstShowBytes());
    EXPECT_LE(cache.LoadCount() - before, showLoads);

    // A scene load drops a worker still at it.
    nameAhead();
    load();
    EXPECT_FALSE(cache.MakingAhead());
  }
  fs::remove_all(dir);
}

TEST(TextureCacheBudget, TheLongestUnusedTexturesGoFirst) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(sdl, nullptr);
  {
    TextureCache cache(sdl, UPSHOT_SOURCE_ASSETS "/sprites");
    // 2048 px squares are 16 MiB each: the budget holds four.
    const char* names[] = {"coin", "box", "gold", "gear", "ball_0", "ball_1", "bat_0"};
    for (const char* name : names) {
      ASSERT_NE(cache.Get(Sprite::Named("ui_shadow"), 2048, 2048), nullptr);
      ASSERT_NE(cache.Get(Sprite::Named(name), 2048, 2048), nullptr) << name;
      cache.EndFrame();
    }
    EXPECT_LE(cache.Bytes(), TextureCache::kBudgetBytes);
    const uint64_t loads = cache.LoadCount();
    cache.Get(Sprite::Named("ui_shadow"), 2048, 2048);
    EXPECT_EQ(cache.LoadCount(), loads) << "the one drawn every frame stays";
    cache.Get(Sprite::Named("coin"), 2048, 2048);
    EXPECT_EQ(cache.LoadCount(), loads + 1) << "the longest unused went";
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(target);
}

}  // namespace
}  // namespace upshot

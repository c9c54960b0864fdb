// What a frame fills: a picture's clear parts left out of its quads (the same pixels drawn), and
// the parts of the screen later opaque pictures cover left out of what is drawn before them.

#include "platform/render/alpha_shape.h"
#include "platform/render/screen_covers.h"
#include "platform/render_fixture.h"

#include <array>

namespace upshot {
namespace {

using namespace render_fixture;

/// A w x h picture whose alpha at (x, y) (y from the top) is alpha(x, y).
SDL_Surface* Picture(int w, int h, const std::function<int(int, int)>& alpha) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x)
      // Colours that change by about a step a texel: a sample a texel over reads the same.
      row[x] = (static_cast<Uint32>(alpha(x, y)) << 24) | (static_cast<Uint32>(128 + x * 64 / w) << 16) |
               (static_cast<Uint32>(64 + y * 64 / h) << 8) | 0x40u;
  }
  return s;
}

/// A ring: opaque within `edge` px of the border, clear inside (a vignette).
int Ring(int x, int y, int w, int h, int edge) {
  return x < edge || y < edge || x >= w - edge || y >= h - edge ? 255 : 0;
}
/// A disc filling the box, with a soft rim.
int Disc(int x, int y, int w, int h) {
  const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
  const float r = std::sqrt(dx * dx + dy * dy);
  return r < 0.45f ? 255 : r < 0.5f ? 90 : 0;
}

/// Whether texel column x, row y lies inside one of the shape's runs.
bool Inside(const AlphaShape& shape, int x, int y, int w, int h) {
  const float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
  for (const AlphaBand& b : shape.bands)
    if (v >= b.v0 && v < b.v1)
      for (int k = 0; k < b.runs; ++k)
        if (u >= b.run[k].u0 && u < b.run[k].u1) return true;
  return false;
}

TEST(AlphaShapeTest, RunsHoldEveryShowingTexelAndItsNeighboursAndLeaveClearSpaceOut) {
  struct Case {
    const char* what;
    int w, h;
    std::function<int(int, int)> alpha;
    bool whole;
    float most;  ///< the largest share of the box the shape may cover
  };
  const Case cases[] = {
      {"a vignette's clear middle", 96, 160, [](int x, int y) { return Ring(x, y, 96, 160, 16); }, false,
       0.65f},
      {"a disc's corners", 128, 128, [](int x, int y) { return Disc(x, y, 128, 128); }, false, 0.9f},
      {"a thin line across a tall box", 64, 256, [](int, int y) { return y >= 120 && y < 124 ? 200 : 0; },
       false, 0.05f},
      {"one texel in a corner", 64, 64, [](int x, int y) { return x == 63 && y == 0 ? 1 : 0; }, false, 0.05f},
      {"margins of a few texels: not worth cutting", 64, 64,
       [](int x, int y) { return x >= 2 && y >= 2 && x < 62 && y < 62 ? 255 : 0; }, true, 1},
      {"fully opaque", 32, 48, [](int, int) { return 255; }, true, 1},
  };
  for (const Case& c : cases) {
    SDL_Surface* s = Picture(c.w, c.h, c.alpha);
    const AlphaShape shape = ShapeOf({&s, 1}, true, 0);
    EXPECT_EQ(shape.Whole(), c.whole) << c.what;
    if (!shape.Whole()) {
      EXPECT_LE(shape.area, c.most) << c.what;
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
          // A filtered sample reads the texels around it: a texel next to one that shows must
          // be drawn too.
          bool near = false;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
              const int nx = x + dx, ny = y + dy;
              near = near || (nx >= 0 && ny >= 0 && nx < c.w && ny < c.h && c.alpha(nx, ny) > 0);
            }
          if (near) {
            ASSERT_TRUE(Inside(shape, x, y, c.w, c.h)) << c.what << " at " << x << "," << y;
          }
        }
    }
    SDL_FreeSurface(s);
  }
}

TEST(AlphaShapeTest, AFullyClearPictureDrawsNothingAndPartsReadAsTheWholePicture) {
  SDL_Surface* clear = Picture(40, 40, [](int, int) { return 0; });
  const AlphaShape none = ShapeOf({&clear, 1}, true, 0);
  EXPECT_FALSE(none.Whole());
  EXPECT_TRUE(none.bands.empty());
  SDL_FreeSurface(clear);

  // The texture cache uploads a large picture in parts, stacked or side by side.
  const auto ring = [](int x, int y) { return Ring(x, y, 96, 96, 12); };
  SDL_Surface* whole = Picture(96, 96, ring);
  const AlphaShape expected = ShapeOf({&whole, 1}, true, 0);
  std::array<SDL_Surface*, 3> rows{}, columns{};
  for (int k = 0; k < 3; ++k) {
    rows[k] = Picture(96, 32, [&](int x, int y) { return ring(x, y + 32 * k); });
    columns[k] = Picture(32, 96, [&](int x, int y) { return ring(x + 32 * k, y); });
  }
  for (const auto& [parts, tall] : {std::pair{rows, true}, std::pair{columns, false}}) {
    const AlphaShape shape = ShapeOf(parts, tall, 32);
    EXPECT_EQ(shape.bands, expected.bands) << (tall ? "stacked" : "side by side");
  }
  for (int k = 0; k < 3; ++k) SDL_FreeSurface(rows[k]), SDL_FreeSurface(columns[k]);
  SDL_FreeSurface(whole);
}

TEST(AlphaShapeTest, OpaqueRowsAreTheLongestRunOpaqueAllTheWayAcross) {
  struct Case {
    const char* what;
    std::function<int(int, int)> alpha;
    float v0, v1;
  };
  const Case cases[] = {
      // 64 rows: the run ends a row short where it meets the clear ones.
      {"rock under a clear top", [](int, int y) { return y < 8 ? 40 : 255; }, 9 / 64.0f, 1},
      {"the longer of two runs", [](int x, int y) { return y == 20 && x == 3 ? 200 : 255; }, 22 / 64.0f, 1},
      {"one clear pixel in every row", [](int x, int y) { return x == y % 32 ? 0 : 255; }, 0, 0},
  };
  for (const Case& c : cases) {
    SDL_Surface* s = Picture(32, 64, c.alpha);
    const AlphaShape shape = ShapeOf({&s, 1}, true, 0);
    EXPECT_FLOAT_EQ(shape.opaqueV0, c.v0) << c.what;
    EXPECT_FLOAT_EQ(shape.opaqueV1, c.v1) << c.what;
    SDL_FreeSurface(s);
  }
}

/// The texture coordinate the affine map through three vertices gives at `p`.
SDL_FPoint MapAt(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, SDL_FPoint p) {
  const float det = (b.position.x - a.position.x) * (c.position.y - a.position.y) -
                    (c.position.x - a.position.x) * (b.position.y - a.position.y);
  const float s = ((p.x - a.position.x) * (c.position.y - a.position.y) -
                   (c.position.x - a.position.x) * (p.y - a.position.y)) /
                  det;
  const float t = ((b.position.x - a.position.x) * (p.y - a.position.y) -
                   (p.x - a.position.x) * (b.position.y - a.position.y)) /
                  det;
  return {a.tex_coord.x + s * (b.tex_coord.x - a.tex_coord.x) + t * (c.tex_coord.x - a.tex_coord.x),
          a.tex_coord.y + s * (b.tex_coord.y - a.tex_coord.y) + t * (c.tex_coord.y - a.tex_coord.y)};
}

TEST(ShapedQuadTest, ItsPartsMapTheTextureAsTheWholeQuadDoesWithLessFill) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
  SDL_Surface* ring = Picture(64, 64, [](int x, int y) { return Ring(x, y, 64, 64, 10); });
  const AlphaShape shape = ShapeOf({&ring, 1}, true, 0);
  ASSERT_FALSE(shape.Whole());
  struct Case {
    const char* what;
    Basis basis;
    Uv uv;
  };
  const float c = std::cos(0.5f), s = std::sin(0.5f);
  const Case cases[] = {
      {"upright and stretched", {{10, 20}, {1.8f, 0}, {0, 1.6f}}, {}},
      {"mirrored both ways", {{10, 20}, {1.8f, 0}, {0, 1.6f}}, {1, 0, 0, 1}},
      {"turned", {{100, 10}, {c * 1.4f, s * 1.4f}, {-s * 1.4f, c * 1.4f}}, {}},
      {"a part of the texture (a tile's cell, a fill)",
       {{0, 0}, {2.5f, 0}, {0, 2.5f}},
       {0.1f, 0.7f, 0.9f, 0.25f}},
      {"hanging off the screen", {{-60, 120}, {2, 0}, {0, 2}}, {}},
  };
  DrawBatch batch;
  // Not the software renderer's batch: that one draws every quad whole.
  const auto begin = [&] { batch.Begin(sdl, false, {200, 200}, {200, 200}); };
  for (const Case& k : cases) {
    begin();
    batch.Quad(k.basis, 0, 0, 100, 100, k.uv, {255, 255, 255, 255});
    ASSERT_EQ(batch.Pending().size(), 4u) << k.what;
    const std::vector<SDL_Vertex> whole = batch.Pending();
    batch.Flush();
    const double wholeFill = batch.Pixels();

    begin();
    batch.ShapedQuad(k.basis, 0, 0, 100, 100, k.uv, {255, 255, 255, 255}, shape);
    ASSERT_GT(batch.Pending().size(), 4u) << k.what;
    for (const SDL_Vertex& v : batch.Pending()) {
      const SDL_FPoint expected = MapAt(whole[0], whole[1], whole[3], v.position);
      EXPECT_NEAR(v.tex_coord.x, expected.x, 1e-4f) << k.what;
      EXPECT_NEAR(v.tex_coord.y, expected.y, 1e-4f) << k.what;
    }
    batch.Flush();
    EXPECT_LT(batch.Pixels(), wholeFill * 0.85) << k.what;
  }
  SDL_FreeSurface(ring);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(target);
}

TEST(ScreenCoversTest, ADrawIsLimitedByTheEdgeCoversOfLaterDrawsOnly) {
  ScreenCovers covers;
  covers.Begin({100, 200});
  const ScreenBox screen{0, 0, 100, 200};
  struct Add {
    int step;
    ScreenBox box;
    bool kept;
  };
  const Add adds[] = {
      {2, {0, 150, 100, 200}, true},  // a band across the top
      {3, {-10, -5, 110, 30}, true},  // one across the bottom, past the edges
      {4, {0, 0, 20, 200}, true},     // a column up the left side
      {5, {10, 80, 90, 120}, false},  // a box in the middle: what it leaves is no box
      {6, {0, 60, 100, 90}, false},   // across, but touching no edge
  };
  for (const Add& a : adds) {
    EXPECT_EQ(covers.Worth(a.box), a.kept) << a.step;
    covers.Add(a.step, a.box);
  }
  EXPECT_EQ(covers.ClipFor(4), screen) << "nothing later limits it";
  EXPECT_EQ(covers.ClipFor(3), (ScreenBox{20, 0, 100, 200})) << "only the column is later";
  EXPECT_EQ(covers.ClipFor(2), (ScreenBox{20, 30, 100, 200}));
  EXPECT_EQ(covers.ClipFor(1), (ScreenBox{20, 30, 100, 150}));
  covers.Begin({100, 200});
  EXPECT_EQ(covers.ClipFor(1), screen) << "a new frame starts with no cover";
  covers.Add(3, {0, 0, 100, 200});
  EXPECT_TRUE(covers.ClipFor(2).Empty()) << "under a cover of the whole screen";
}

TEST_F(RenderTest, TheWorldAndUiUnderAnOpaqueBandAreNotFilledAndShowTheSame) {
  // The world: an opaque picture over the screen (the level's background) and one sprite in
  // the top quarter. The canvas: a see-through tint over everything, an opaque band over the
  // top quarter, and a label-sized image on the band.
  AddSprite("red", {0, 0}, {6, 11});
  AddSprite("white", {0, 4}, {1, 1});
  SceneObject& canvas = Canvas();
  UiImage& tint = Image(canvas, {50, 100}, {100, 200}, Color::Hex(0x00ff00, 0.25f));
  UiImage& band = Image(canvas, {50, 175}, {100, 50}, Color::Hex(0x0000ff));
  Image(canvas, {50, 175}, {20, 20}, Color::Hex(0xffffff));
  struct Case {
    const char* what;
    float bandAlpha;
    bool tintShown;
    double overdraw;
    Rgb top, bottom;
  };
  const Rgb tinted{191, 64, 0};
  const Case cases[] = {
      // The background and the tint fill three quarters each, the band a quarter.
      {"an opaque band", 1, true, 0.75 + 0.75 + 0.25 + 0.02, kBlue, tinted},
      {"the same again: a second frame finds the band anew", 1, true, 0.75 + 0.75 + 0.25 + 0.02, kBlue,
       tinted},
      {"a see-through band covers nothing", 0.5f, true, 1 + 1 + 0.25 + 0.02 + 0.02, {96, 32, 128}, tinted},
      {"without the tint", 1, false, 0.75 + 0.25 + 0.02, kBlue, kRed},
  };
  for (const Case& c : cases) {
    band.color.a = c.bandAlpha;
    tint.Owner().SetActive(c.tintShown);
    Draw();
    EXPECT_NEAR(renderer->Overdraw(), c.overdraw, 0.03) << c.what;
    EXPECT_PRED2(Near, At(5, 190), c.top) << c.what;
    EXPECT_PRED2(Near, At(5, 10), c.bottom) << c.what;
    EXPECT_PRED2(Near, At(50, 175), kWhite) << c.what << ": what is drawn on the band shows";
  }
  band.Owner().SetActive(false);
  Draw();
  EXPECT_PRED2(Near, At(5, 190), kRed) << "without the band, the world under it shows again";
}

TEST_F(RenderTest, AnOpaqueWorldPictureAcrossTheBottomLimitsOnlyWhatIsDrawnBeforeIt) {
  SpriteRenderer& back = AddSprite("red", {0, 0}, {6, 11});
  back.sortingOrder = -1;
  // The lava's depth over the bottom fifth, and a sprite in front of it.
  SpriteRenderer& depth = AddSprite("blue", {0, -4}, {6, 2});
  depth.sortingOrder = 1;
  SpriteRenderer& front = AddSprite("white", {0, -4}, {1, 1});
  front.sortingOrder = 2;
  Draw();
  EXPECT_NEAR(renderer->Overdraw(), 0.8 + 0.2 + 0.02, 0.02);
  EXPECT_PRED2(Near, At(5, 5), kBlue);
  EXPECT_PRED2(Near, At(50, 20), kWhite) << "what is drawn after the cover is not limited by it";
  EXPECT_PRED2(Near, At(5, 100), kRed);
  depth.GetTransform().SetEuler({0, 0, 10});  // turned, it covers no upright box
  Draw();
  EXPECT_GT(renderer->Overdraw(), 1.1);
  depth.Owner().SetActive(false);

  // Opaque but for a see-through top quarter (the lava's waves): its lower part covers. One
  // picture, then the same in two tiles stacked: each tile's top lets the background through.
  WriteFile(spriteDir / "lava.svg",
            Svg(16, 16,
                "<rect width=\"16\" height=\"4\" fill=\"#0000ff\" fill-opacity=\"0.5\"/>"
                "<rect y=\"4\" width=\"16\" height=\"12\" fill=\"#0000ff\"/>"));
  SpriteRenderer& lava = AddSprite("lava", {0, -3}, {6, 4});
  lava.sortingOrder = 1;
  Draw();
  EXPECT_NEAR(renderer->Overdraw(), 1 - 0.3 + 0.4 + 0.02, 0.03) << "the lower three quarters cover";
  EXPECT_PRED2(Near, At(5, 5), kBlue);
  EXPECT_PRED2(Near, At(5, 75), (Rgb{128, 0, 128})) << "the top blends with the background";
  lava.drawMode = SpriteRenderer::DrawMode::Tiled;
  lava.tileSize = {6, 2};
  Draw();
  EXPECT_NEAR(renderer->Overdraw(), 1 - 0.15 + 0.4 + 0.02, 0.03)
      << "only the lower tile's opaque part covers";
  EXPECT_PRED2(Near, At(5, 35), (Rgb{128, 0, 128}));
}

}  // namespace
}  // namespace upshot

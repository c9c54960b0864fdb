// Drawing, checked by its pixels: the world through the camera (placement, order, flips, tint,
// tiles, particles, lights, culling), the UI (rectangles, fills, order, dimming, rotation,
// labels and their cache), the sprite cache, screenshots, the asset directory and the
// headless backend. Everything draws offscreen with SDL's software renderer.

#include "platform/render/renderer.h"

#include "platform/backend/headless_backend.h"
#include "platform/common/assets.h"
#include "platform/common/log.h"
#include "platform/core/engine.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/draw_batch.h"
#include "platform/render/draw_context.h"
#include "platform/render/drawable.h"
#include "platform/render/light_2d.h"
#include "platform/render/particle_system.h"
#include "platform/render/screen_overlay.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/svg_raster.h"
#include "platform/render/texture_cache.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace upshot {
namespace {

namespace fs = std::filesystem;

// One drawn colour, 0 to 255 per channel. The defaults make an empty {} black, so a table row can
// leave a colour out.
struct Rgb {
  int r = 0, g = 0, b = 0;
};
// GoogleTest prints values through this operator, so a failed EXPECT_PRED2 shows both colours as
// numbers.
std::ostream& operator<<(std::ostream& os, Rgb c) {
  return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

/// Within a rounding step or two of blending and filtering.
bool Near(Rgb a, Rgb b) {
  // The limit holds per channel, not for the sum: (128, 128, 128) matches a drawn (117, 130, 140),
  // but 13 off in a single channel fails.
  constexpr int kTolerance = 12;
  return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance &&
         std::abs(a.b - b.b) <= kTolerance;
}

// The stream closes as it goes out of scope, so the text has been written out before a cache reads
// the file.
void WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream out(file);
  out << text;
}

// The view box repeats the size, so coordinates in the body are pixels of the picture, with y
// running down as SVG has it.
std::string Svg(int w, int h, const std::string& body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) + "\">" +
         body + "</svg>";
}

/// A directory of tiny sprites of known colours.
fs::path MakeSpriteDir(bool withPlaceholder = true) {
  // The process id keeps test programs running side by side apart. The counter does the same
  // within one process, where each fixture makes a directory and one test makes a second.
  static int counter = 0;
  fs::path dir = fs::temp_directory_path() /
                 ("upshot_render_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
  fs::create_directories(dir);
  WriteFile(dir / "red.svg", Svg(16, 16, "<rect width=\"16\" height=\"16\" fill=\"#ff0000\"/>"));
  WriteFile(dir / "blue.svg", Svg(16, 16, "<rect width=\"16\" height=\"16\" fill=\"#0000ff\"/>"));
  WriteFile(dir / "white.svg", Svg(16, 16, "<rect width=\"16\" height=\"16\" fill=\"#ffffff\"/>"));
  WriteFile(dir / "fx_glow.svg", Svg(16, 16, "<rect width=\"16\" height=\"16\" fill=\"#ffffff\"/>"));
  // Left half red, right half blue: shows flips, turns and tile phases.
  WriteFile(dir / "halves.svg", Svg(16, 16,
                                    "<rect width=\"8\" height=\"16\" fill=\"#ff0000\"/>"
                                    "<rect x=\"8\" width=\"8\" height=\"16\" fill=\"#0000ff\"/>"));
  // SVG's y axis points down, so red at y 0 is the top half and blue at y 8 the bottom one. The
  // tiling test relies on this: a low v, near the bottom, is blue.
  WriteFile(dir / "stack.svg", Svg(16, 16,
                                   "<rect width=\"16\" height=\"8\" fill=\"#ff0000\"/>"
                                   "<rect y=\"8\" width=\"16\" height=\"8\" fill=\"#0000ff\"/>"));
  // Twice as wide as high, for the aspect tests. The circle has the rectangle's own green and
  // changes no pixel, but with it the picture is more than a plain rectangle, which the cache
  // would draw from a tiny texture whatever the size asked for.
  WriteFile(dir / "wide.svg", Svg(32, 16,
                                  "<rect width=\"32\" height=\"16\" fill=\"#00ff00\"/>"
                                  "<circle cx=\"16\" cy=\"8\" r=\"4\" fill=\"#00ff00\"/>"));
  // The circle touches the sides and leaves the corners see-through, so this picture cannot hide
  // everything behind it even when its box covers the screen.
  WriteFile(dir / "dot.svg", Svg(16, 16, "<circle cx=\"8\" cy=\"8\" r=\"8\" fill=\"#ff0000\"/>"));
  WriteFile(dir / "broken.svg", "this is not a picture");
  if (withPlaceholder)
    WriteFile(dir / "placeholder.svg", Svg(16, 16, "<rect width=\"16\" height=\"16\" fill=\"#ff00ff\"/>"));
  return dir;
}

/// A 100 x 200 px screen; the camera shows 10 units high (20 px per unit), centred on 0.
class RenderTest : public ::testing::Test {
 protected:
  // The scene comes first because Create adds to the active scene. Engine and renderer get the
  // same size, and a half height of 5 units over 200 px sets the scale: 200 / 10 = 20 px per unit.
  // The cache must know the sprite directory before a test draws or asks for a sprite.
  RenderTest() : spriteDir(MakeSpriteDir()) {
    engine.RegisterScene("Test", [](Scene&) {});
    engine.LoadScene("Test");
    engine.SetScreenSize({100, 200});
    SceneObject& cam = Create("Camera");
    cam.GetTransform().SetPosition({0, 0, -10});
    camera = &cam.AddComponent<Camera>();
    camera->orthographicSize = 5;
    camera->background = Color::Hex(0x000000);
    std::string error;
    renderer = Renderer::Offscreen(100, 200, &error);
    if (!renderer) ADD_FAILURE() << error;
    renderer->Textures().SetSpriteDir(spriteDir);
  }
  ~RenderTest() override {
    // Given an error code, remove_all does not throw for a failed delete; an exception leaving a
    // destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(spriteDir, ec);
  }

  // Adds to whichever scene is active now, so after a LoadScene new objects go into the new scene.
  // Without a parent the object becomes a root.
  SceneObject& Create(const std::string& name, SceneObject* parent = nullptr) {
    return engine.ActiveScene()->CreateObject(name, parent);
  }
  SpriteRenderer& AddSprite(const char* name, Vec2 at, Vec2 size = {1, 1}) {
    SceneObject& o = Create(name);
    o.GetTransform().SetPosition({at.x, at.y, 0});
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = Sprite::Named(name);
    r.size = size;
    return r;
  }
  /// A canvas of one canvas unit per pixel.
  SceneObject& Canvas(int order = 0) {
    SceneObject& o = Create("Canvas");
    auto& canvas = o.AddComponent<UiCanvas>();
    // The reference size equals the fixture's screen, which makes the canvas scale 1. A test that
    // changes the screen size gives this up unless it changes the reference as well.
    canvas.referenceResolution = {100, 200};
    canvas.sortingOrder = order;
    return o;
  }
  /// A fixed-size element centred at `center` (pixels from the bottom-left corner).
  RectTransform& Element(SceneObject& parent, Vec2 center, Vec2 size) {
    SceneObject& o = Create("Element", &parent);
    auto& rt = o.AddComponent<RectTransform>();
    // With both anchors on the parent's bottom left corner, the position counts from that corner
    // and sizeDelta is the whole size. Inside a parent of 40 x 40 the centre is therefore {20,
    // 20}, which the nested images below use.
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.anchoredPosition = center;
    rt.sizeDelta = size;
    return rt;
  }
  UiImage& Image(SceneObject& parent, Vec2 center, Vec2 size, Color color, const char* sprite = nullptr) {
    auto& image = Element(parent, center, size).Owner().AddComponent<UiImage>();
    image.color = color;
    if (sprite) image.sprite = Sprite::Named(sprite);
    return image;
  }

  void Draw() { renderer->Draw(engine); }
  /// The drawn colour at pixel (x, y) counted from the bottom-left corner.
  Rgb At(int x, int y) {
    // SDL counts rows from the top, so y is turned over: 0 reads row 199 and 199 reads row 0. The
    // constant ties this method to a target 200 px high.
    SDL_Rect rect{x, 199 - y, 1, 1};
    Uint32 pixel = 0;
    SDL_RenderReadPixels(renderer->Native(), &rect, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    return {static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
            static_cast<int>(pixel & 0xff)};
  }
  /// Pixels of the box [x0, x1) × [y0, y1) brighter than mid grey.
  int LightPixels(int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Rgb c = At(x, y);
        // The mean of the three channels must pass 160. White blended at half strength over black
        // gives about 128 and does not count, so faint letter edges are left out. The comparison
        // adds 1 or 0.
        count += (c.r + c.g + c.b) / 3 > 160;
      }
    return count;
  }

  // Members are destroyed in reverse order, so the renderer goes before the engine. The camera
  // pointer is borrowed from the scene loaded in the constructor and is of use only while that
  // scene is the active one.
  fs::path spriteDir;
  Engine engine;
  Camera* camera = nullptr;
  std::unique_ptr<Renderer> renderer;
};

// --- the world ----------------------------------------------------------------------------

TEST_F(RenderTest, WorldPointsLandWhereTheCameraSeesThemWithYUp) {
  struct Case {
    Vec2 cameraAt, spriteAt;
    int x, y;  // expected pixel, from the bottom-left
  };
  // The screen's centre is (50, 100). The last row gives 50 - 2 * 20 = 10 and 100 - 4 * 20 = 20.
  // In the third the camera has moved along with the sprite, which is therefore back in the
  // centre.
  const Case cases[] = {{{0, 0}, {0, 0}, 50, 100},
                        {{0, 0}, {1, 2}, 70, 140},
                        {{1, 2}, {1, 2}, 50, 100},
                        {{0, 0}, {-2, -4}, 10, 20}};
  SpriteRenderer& red = AddSprite("red", {0, 0});
  for (const Case& c : cases) {
    camera->GetTransform().SetPosition({c.cameraAt.x, c.cameraAt.y, -10});
    red.GetTransform().SetPosition({c.spriteAt.x, c.spriteAt.y, 0});
    Draw();
    EXPECT_PRED2(Near, At(c.x, c.y), kRed) << "sprite at " << c.spriteAt.x << "," << c.spriteAt.y;
    EXPECT_PRED2(Near, At(c.x + 15, c.y), kBlack) << "a 1-unit sprite is 20 px wide";
    EXPECT_PRED2(Near, At(c.x, 200 - c.y + 15), kBlack) << "the picture is not upside down";
  }
}

TEST_F(RenderTest, ThePivotIsThePointOfThePictureOnTheObject) {
  SpriteRenderer& red = AddSprite("red", {0, 0}, {2, 1});
  // The 40 x 20 px picture now fills x 50 to 90 and y 80 to 100. The black samples lie 5 px to the
  // left of it and 5 px above.
  red.pivot = {0, 1};  // top left corner on the object: the picture hangs right and down
  Draw();
  EXPECT_PRED2(Near, At(55, 95), kRed);
  EXPECT_PRED2(Near, At(85, 85), kRed);
  EXPECT_PRED2(Near, At(45, 95), kBlack);
  EXPECT_PRED2(Near, At(55, 105), kBlack);
}

// Both sprites lie on the same pixels, so the centre shows which was drawn last. Order decides
// first and creation breaks ties: 0 against 0 gives blue, red's 1 against 0 gives red, and blue's
// 2 against 1 gives blue.
TEST_F(RenderTest, HigherOrdersDrawOnTopAndEqualOrdersInCreationOrder) {
  SpriteRenderer& red = AddSprite("red", {0, 0});
  SpriteRenderer& blue = AddSprite("blue", {0, 0});
  Draw();
  EXPECT_PRED2(Near, At(50, 100), kBlue) << "equal orders: the later one on top";
  red.sortingOrder = 1;
  Draw();
  EXPECT_PRED2(Near, At(50, 100), kRed);
  blue.sortingOrder = 2;
  Draw();
  EXPECT_PRED2(Near, At(50, 100), kBlue);
}

TEST_F(RenderTest, FlipsNegativeScalesAndTurnsMirrorOrRotateThePicture) {
  struct Case {
    const char* what;
    bool flipX, flipY;
    Vec3 scale;
    float degrees;
    Rgb left, right, bottom, top;  // samples 5 px inside each edge of a 2 x 2 unit sprite
  };
  const Case cases[] = {
      {"plain", false, false, {1, 1, 1}, 0, kRed, kBlue, {}, {}},
      {"flipX", true, false, {1, 1, 1}, 0, kBlue, kRed, {}, {}},
      {"negative x scale", false, false, {-1, 1, 1}, 0, kBlue, kRed, {}, {}},
      {"flipX and negative x scale cancel", true, false, {-1, 1, 1}, 0, kRed, kBlue, {}, {}},
      {"half turn", false, false, {1, 1, 1}, 180, kBlue, kRed, {}, {}},
      {"quarter turn counter-clockwise", false, false, {1, 1, 1}, 90, {}, {}, kRed, kBlue},
      {"quarter turn clockwise", false, false, {1, 1, 1}, -90, {}, {}, kBlue, kRed},
  };
  SpriteRenderer& halves = AddSprite("halves", {0, 0}, {2, 2});
  for (const Case& c : cases) {
    halves.flipX = c.flipX;
    halves.flipY = c.flipY;
    halves.GetTransform().SetLocalScale(c.scale);
    halves.GetTransform().SetEuler({0, 0, c.degrees});
    Draw();
    // The samples keep off the line where the halves meet: x = 50 without a quarter turn, y = 100
    // with one. The exact comparison of floats works because the degrees come straight from the
    // table.
    if (c.degrees == 90 || c.degrees == -90) {
      EXPECT_PRED2(Near, At(50, 85), c.bottom) << c.what;
      EXPECT_PRED2(Near, At(50, 115), c.top) << c.what;
    } else {
      EXPECT_PRED2(Near, At(35, 100), c.left) << c.what;
      EXPECT_PRED2(Near, At(65, 100), c.right) << c.what;
    }
  }
}

TEST_F(RenderTest, ColourTintsAndAdditiveBlendingAdds) {
  SpriteRenderer& white = AddSprite("white", {0, 0});
  // The tint multiplies the picture channel by channel: white times 0.5 is 127.5, drawn near 128,
  // while green stays at 255 and blue falls to 0.
  white.color = {0.5f, 1, 0, 1};
  Draw();
  EXPECT_PRED2(Near, At(50, 100), (Rgb{128, 255, 0}));
  white.color = {1, 1, 1, 0.5f};
  Draw();
  EXPECT_PRED2(Near, At(50, 100), (Rgb{128, 128, 128})) << "alpha over black";

  white.color = Color::White();
  white.sprite = Sprite::Named("red");
  // Made after red with the same order, so blue is drawn onto it. Blended normally it would
  // replace the red and leave (0, 0, 255).
  SpriteRenderer& blue = AddSprite("blue", {0, 0});
  blue.additive = true;
  Draw();
  EXPECT_PRED2(Near, At(50, 100), (Rgb{255, 0, 255}));
}

TEST_F(RenderTest, TiledSpritesRepeatEveryTileAndScrollWithTheTextureOffset) {
  // Strips of four 1-unit tiles through the centre: across, the left half of each tile is red;
  // up, the bottom half is blue. The offset shifts the picture by that share of a tile: the
  // colour at a pixel is that of the texture at (pixel's place in tiles + offset).
  SpriteRenderer& across = AddSprite("halves", {0, 2}, {4, 1});
  SpriteRenderer& up = AddSprite("stack", {0, -2}, {1, 4});
  for (SpriteRenderer* strip : {&across, &up}) {
    strip->drawMode = SpriteRenderer::DrawMode::Tiled;
    strip->tileSize = {1, 1};
  }
  // Whole tiles in the offset change nothing, so 3.75 and -0.25 must both look like 0.75. With 0.5
  // the two colours trade places.
  for (float offset : {0.0f, 0.25f, 0.5f, 3.75f, -0.25f}) {
    across.GetMaterial().mainTextureOffset = {offset, 0};
    up.GetMaterial().mainTextureOffset = {0, offset};
    Draw();
    for (int px = 10; px < 90; px += 3) {
      float u = (static_cast<float>(px) + 0.5f - 10) / 20 + offset;
      float phase = u - std::floor(u);
      // Samples within 0.08 of a tile, 1.6 px, of a colour change are passed over, as filtering
      // may mix the two colours there.
      if (std::fabs(phase - 0.5f) < 0.08f || phase < 0.08f || phase > 0.92f) continue;  // an edge
      EXPECT_PRED2(Near, At(px, 140), phase < 0.5f ? kRed : kBlue)
          << "across, offset " << offset << " x " << px;
    }
    for (int py = 20; py < 100; py += 3) {
      float v = (static_cast<float>(py) + 0.5f - 20) / 20 + offset;
      float phase = v - std::floor(v);
      if (std::fabs(phase - 0.5f) < 0.08f || phase < 0.08f || phase > 0.92f) continue;
      // The colours are the other way round from the loop above, because v grows upward from the
      // strip's lower end at pixel 20. For py 35 and offset 0, v is 15.5 / 20 = 0.775, which is
      // red.
      EXPECT_PRED2(Near, At(50, py), phase < 0.5f ? kBlue : kRed) << "up, offset " << offset << " y " << py;
    }
  }
}

TEST_F(RenderTest, ParticlesAndLightsDrawAtTheirWorldPlaces) {
  SceneObject& burst = Create("Burst");
  burst.GetTransform().SetPosition({-1, 2, 0});
  auto& particles = burst.AddComponent<ParticleSystem>();
  particles.sprite = Sprite::Named("white");
  // Without speed the one particle stays on its object at (-1, 2), pixel (30, 140). A size of 1 at
  // both ends of its life makes it 20 px wide whatever its age.
  particles.count = 1;
  particles.minSpeed = particles.maxSpeed = 0;
  particles.minLifetime = particles.maxLifetime = 10;
  particles.startSize = particles.endSize = 1;
  particles.endColor = Color::White();
  particles.Play();
  SceneObject& lamp = Create("Lamp");
  lamp.GetTransform().SetPosition({1, -2, 0});
  auto& light = lamp.AddComponent<Light2D>();
  light.color = Color::Hex(0x00ff00);
  light.radius = 0.5f;
  light.intensity = 100;  // saturates at full alpha
  Draw();
  EXPECT_PRED2(Near, At(30, 140), kWhite) << "particle";
  EXPECT_PRED2(Near, At(70, 60), (Rgb{0, 255, 0})) << "light";
  EXPECT_PRED2(Near, At(70, 75), kBlack) << "the glow is 2 x radius across";

  light.intensity = 0;
  particles.Stop();
  Draw();
  EXPECT_PRED2(Near, At(70, 60), kBlack) << "an unlit light shows nothing";
  EXPECT_PRED2(Near, At(30, 140), kBlack) << "a stopped burst shows nothing";
}

/// A kind of picture the renderer has never heard of: a plain square of one colour, one unit
/// across, that counts how its scene's load prepared it.
class Swatch final : public Drawable {
 public:
  explicit Swatch(Space space = Space::World) : Drawable(space) {}
  Color color = Color::Hex(0x00ff00);
  int order = 0;
  mutable int preparedAtOnce = 0, preparedLater = 0;

  int DrawOrder() const override { return order; }
  // Counted by prep.shown, so a test can tell a picture wanted at once from one left for later.
  // The counters are mutable because Prepare is const.
  void Prepare(DrawPreparation& prep) const override {
    ++(prep.shown == TextureCache::Shown::AtOnce ? preparedAtOnce : preparedLater);
  }
  void Draw(DrawContext& ctx) override {
    if (!ctx.camera) return;
    ctx.batch.Use(nullptr, SDL_BLENDMODE_BLEND);
    ctx.batch.Quad(ObjectBasis(*ctx.camera, GetTransform()), -0.5f, -0.5f, 0.5f, 0.5f, Uv{}, ToSdl(color));
  }
};

TEST_F(RenderTest, ANewKindOfDrawableDrawsByItsOrderWhileItTakesPart) {
  SpriteRenderer& red = AddSprite("red", {0, 0});
  red.sortingOrder = 1;
  Swatch& swatch = Create("Swatch").AddComponent<Swatch>();
  // A screen-space one draws after the world whatever its order; one meant for a canvas's walk
  // draws nothing on its own.
  Swatch& late = Create("Late").AddComponent<Swatch>(Drawable::Space::Screen);
  // Its Draw returns without a camera, so blue at pixel 80 also shows that a screen-space drawable
  // is still handed one. The order of -100 against the sprite's 100 on the same spot shows that
  // the space counts before the order.
  late.GetTransform().SetPosition({1.5f, 0, 0});
  late.color = Color::Hex(0x0000ff);
  late.order = -100;
  Swatch& stray = Create("Stray").AddComponent<Swatch>(Drawable::Space::InLayer);
  stray.GetTransform().SetPosition({-1.5f, 0, 0});
  AddSprite("red", {1.5f, 0}).sortingOrder = 100;

  const auto green = Rgb{0, 255, 0};
  struct Step {
    const char* what;
    std::function<void()> change;
    Rgb centre;
  };
  const Step steps[] = {
      {"under a sprite of a higher order", [] {}, kRed},
      {"over it once its order is higher", [&] { swatch.order = 2; }, green},
      {"gone while disabled", [&] { swatch.SetEnabled(false); }, kRed},
      {"back when enabled", [&] { swatch.SetEnabled(true); }, green},
      {"gone while its object is inactive", [&] { swatch.Owner().SetActive(false); }, kRed},
      {"equal orders: the later made on top", [&] { swatch.Owner().SetActive(true), swatch.order = 1; },
       green},
      {"a lower order under the sprite", [&] { swatch.order = 0; }, kRed},
  };
  // A step's change is made on top of the earlier ones, then a fresh frame is drawn. Moving a row
  // can therefore change what the rows after it should expect.
  for (const Step& step : steps) {
    step.change();
    Draw();
    EXPECT_PRED2(Near, At(50, 100), step.centre) << step.what;
  }
  EXPECT_PRED2(Near, At(80, 100), kBlue) << "the screen's drawable over the world's";
  EXPECT_PRED2(Near, At(20, 100), kBlack) << "a canvas element outside a canvas";
}

TEST_F(RenderTest, ASceneLoadPreparesEveryDrawableShownOrNot) {
  Swatch* shown = nullptr;
  Swatch* hidden = nullptr;
  // The function runs inside LoadScene and sets both pointers through its reference captures. The
  // pooled object is switched off after its component is added and stays in the scene, so the load
  // can still prepare it.
  engine.RegisterScene("Swatches", [&](Scene& scene) {
    SceneObject& cam = scene.CreateObject("Camera");
    cam.GetTransform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>();
    shown = &scene.CreateObject("Shown").AddComponent<Swatch>();
    SceneObject& pooled = scene.CreateObject("Pooled");
    hidden = &pooled.AddComponent<Swatch>();
    pooled.SetActive(false);
  });
  engine.LoadScene("Swatches");
  Draw();
  Draw();
  EXPECT_EQ(shown->preparedAtOnce, 1);
  EXPECT_EQ(shown->preparedLater, 0);
  EXPECT_EQ(hidden->preparedAtOnce, 0);
  EXPECT_EQ(hidden->preparedLater, 1) << "once per load, not per frame";
}

TEST_F(RenderTest, AnAnimatorShowsItsFramesOnTheObjectsPicture) {
  // The sprite renderer's picture, or the UI image's on an object without one (a preview).
  SceneObject& world = AddSprite("red", {0, 0}).Owner();
  UiImage& preview = Image(Canvas(), {50, 100}, {10, 10}, Color::White(), "red");
  for (SceneObject* object : {&world, &preview.Owner()}) {
    // This state holds while the integer parameter called state equals 1. It has a single frame,
    // so the sprite shown does not depend on the length of the step.
    AnimatorState blue;
    blue.parameter = "state";
    blue.value = 1;
    blue.frames = {Sprite::Named("blue")};
    object->AddComponent<Animator>().states = {blue};
  }
  engine.Step(0.02f);
  EXPECT_EQ(world.GetComponent<SpriteRenderer>()->sprite, Sprite::Named("red")) << "no state holds";
  for (SceneObject* object : {&world, &preview.Owner()})
    object->GetComponent<Animator>()->SetInteger("state", 1);
  // The animator puts its sprite on the picture while the engine steps, so a step has to come
  // between SetInteger and the checks.
  engine.Step(0.02f);
  EXPECT_EQ(world.GetComponent<SpriteRenderer>()->sprite, Sprite::Named("blue"));
  EXPECT_EQ(preview.sprite, Sprite::Named("blue"));
}

TEST_F(RenderTest, OverdrawCountsTheClearAndEachSpritesShareOfTheScreen) {
  struct Piece {
    const char* sprite;
    Vec2 at, size;  // in units: 5 x 10 fill the screen
  };
  struct Case {
    const char* what;
    std::vector<Piece> pieces;
    float degrees, alpha;
    double overdraw;
  };
  // In the row with a bare strip, the picture reaches down to y = -4.5 and leaves 0.5 of 10 units
  // open: 1 + 0.95. Turned 20 degrees, the 6 x 11 picture misses about 0.07 of the screen at the
  // corners: 1 + 0.93. The dot is counted by its box, see-through corners included, so it adds a
  // full 1.
  const Case cases[] = {
      {"only the clear", {}, 0, 1, 1.0},
      {"a quarter of the screen", {{"red", {0, 0}, {5, 5}}}, 0, 1, 1.5},
      {"half of it above the screen", {{"red", {0, 5}, {5, 5}}}, 0, 1, 1.25},
      {"two on the same spot, both counted", {{"red", {0, 0}, {5, 5}}, {"blue", {0, 0}, {5, 5}}}, 0, 1, 2.0},
      {"wider than the screen, cut at the sides", {{"red", {0, 0}, {10, 2.5f}}}, 0, 1, 1.25},
      {"the same turned a quarter: all of it shows", {{"red", {0, 0}, {10, 2.5f}}}, 90, 1, 1.5},
      {"turned 45 degrees inside the screen", {{"red", {0, 0}, {2, 2}}}, 45, 1, 1.08},
      {"an opaque picture over the whole screen replaces the clear", {{"red", {0, 0}, {6, 11}}}, 0, 1, 1.0},
      {"the same see-through keeps the clear", {{"red", {0, 0}, {6, 11}}}, 0, 0.5f, 2.0},
      {"a picture with see-through corners keeps it", {{"dot", {0, 0}, {6, 11}}}, 0, 1, 2.0},
      {"one that leaves a strip uncovered keeps it", {{"red", {0, 0.5f}, {6, 10}}}, 0, 1, 1.95},
      {"one turned so that the screen's corners show keeps it", {{"red", {0, 0}, {6, 11}}}, 20, 1, 1.93},
  };
  for (const Case& c : cases) {
    std::vector<SceneObject*> made;
    for (const Piece& p : c.pieces) {
      SpriteRenderer& r = AddSprite(p.sprite, p.at, p.size);
      r.GetTransform().SetEuler({0, 0, c.degrees});
      r.color.a = c.alpha;
      made.push_back(&r.Owner());
    }
    Draw();
    EXPECT_NEAR(renderer->Overdraw(), c.overdraw, 0.01) << c.what;
    for (SceneObject* o : made) o->SetActive(false);
  }
}

TEST_F(RenderTest, WithoutTheClearTheOpaqueBackgroundStillShowsEverywhere) {
  SpriteRenderer& bg = AddSprite("blue", {0, 0}, {6, 11});
  Draw();
  bg.Owner().SetActive(false);
  AddSprite("red", {0, 0}, {6, 11});
  Draw();
  // The two corners are where a background that fell short would let the blue of the frame before
  // show through.
  for (const auto& [x, y] : {std::pair{0, 0}, {99, 199}, {50, 100}}) EXPECT_PRED2(Near, At(x, y), kRed);
}

/// A strip along the bottom with one white text on it, as the advert banner draws.
class StripOverlay final : public ScreenOverlay {
 public:
  void Frame(Input&, float, Vec2) override {}
  void ShapesInto(Vec2 screen, std::vector<OverlayShape>& out) const override {
    // Assigning replaces whatever the vector held, so one that is reused between frames ends up
    // with this single shape.
    out.assign(1, {{0, 0}, {screen.x, 40}, Color::Hex(0x000000), text, 30});
  }
  std::string text;
};

TEST_F(RenderTest, AnOverlayTextKeptFromFrameToFrameFollowsItsChanges) {
  StripOverlay strip;
  engine.GetServices().overlay = &strip;
  // A call changes the text, draws a frame and counts its light pixels. The strip itself is black
  // and adds nothing, which is why an empty text gives 0.
  const auto textPixels = [&](const std::string& text) {
    strip.text = text;
    Draw();
    return LightPixels(0, 0, 100, 40);
  };
  const int narrow = textPixels("ii");
  EXPECT_GT(narrow, 0);
  EXPECT_EQ(textPixels("ii"), narrow) << "the same text drawn again from its kept texture";
  EXPECT_GT(textPixels("MMMM"), narrow) << "a changed text is rendered anew, not the kept one";
  EXPECT_EQ(textPixels(""), 0);
  EXPECT_EQ(textPixels("ii"), narrow);
  // The strip is a local and the fixture's engine outlives it, so the pointer has to be cleared
  // here. The checks above are EXPECTs, which do not leave the test early and skip this line.
  engine.GetServices().overlay = nullptr;
}

TEST_F(RenderTest, SpritesOffScreenAreNotLoaded) {
  // Without this frame the load's preparation would still be due when the sprites exist, and would
  // take in the one off screen too. Red at 30 units is pixel 650 of a screen 100 px wide.
  Draw();  // the scene's preparation, before these sprites are made
  AddSprite("red", {30, 0});
  AddSprite("blue", {0, 0});
  Draw();
  EXPECT_EQ(renderer->Textures().TextureCount(), 1u);
}

// --- the UI -------------------------------------------------------------------------------

TEST_F(RenderTest, UiImagesCoverTheirScreenRectOverTheWorld) {
  AddSprite("red", {0, 0}, {5, 10});
  SceneObject& canvas = Canvas();
  Image(canvas, {50, 100}, {40, 20}, Color::Hex(0x0000ff));
  Draw();
  // The image covers x 30 to 70 and y 90 to 110. The blue samples are 2 or 3 px inside its edges
  // and the red ones 3 px outside, so a small shift or a wrong size is caught.
  EXPECT_PRED2(Near, At(32, 92), kBlue);
  EXPECT_PRED2(Near, At(67, 107), kBlue);
  EXPECT_PRED2(Near, At(27, 100), kRed) << "left of the image the world shows";
  EXPECT_PRED2(Near, At(50, 113), kRed) << "above the image the world shows";
}

TEST_F(RenderTest, ALargePictureKeepsItsTextureWholeAcrossTheScreen) {
  // A window of a 1080 x 1920 screen: large enough for the software renderer to wrap the
  // texture part of the way along one big triangle.
  engine.SetScreenSize({1080, 1920});
  std::string error;
  // The new renderer takes the place of the fixture's 100 x 200 one and has a texture cache of its
  // own, so the sprite directory is set again. The engine gets the same size first, since an
  // offscreen target follows the engine's screen.
  renderer = Renderer::Offscreen(1080, 1920, &error);
  ASSERT_TRUE(renderer) << error;
  renderer->Textures().SetSpriteDir(spriteDir);
  SceneObject& canvas = Canvas();
  canvas.GetComponent<UiCanvas>()->referenceResolution = {1080, 1920};
  Image(canvas, {540, 960}, {800, 900}, Color::White(), "halves");
  Draw();
  const auto at = [&](float fx) {  // across the picture's middle row, 1920 px high
    // At() assumes a height of 200, so this test reads pixels itself. The picture is 800 px wide
    // around x = 540 and starts at 140: fx 0.25 reads pixel 340. Row 960 is the middle counted
    // from either end, so y needs no turning over.
    SDL_Rect rect{static_cast<int>(140 + 800 * fx), 960, 1, 1};
    Uint32 pixel = 0;
    SDL_RenderReadPixels(renderer->Native(), &rect, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    return Rgb{static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
               static_cast<int>(pixel & 0xff)};
  };
  // The halves meet at fx 0.5. Samples spread from near the outer edge to near the middle catch a
  // texture that starts over part of the way across.
  for (float fx : {0.05f, 0.25f, 0.45f}) EXPECT_PRED2(Near, at(fx), kRed) << fx;
  for (float fx : {0.55f, 0.75f, 0.95f}) EXPECT_PRED2(Near, at(fx), kBlue) << fx;
}

TEST_F(RenderTest, FillMethodsShowTheirShare) {
  struct Case {
    const char* what;
    UiImage::FillMethod method;
    float amount;
    bool topLeft, topRight, bottomLeft, bottomRight;
  };
  // Horizontal fills from the left and vertical from the bottom. The radial fill starts at the top
  // and runs clockwise: a quarter takes the top right, half adds the bottom right, three quarters
  // the bottom left. With None the amount is ignored, so 0.25 still shows the whole picture.
  const Case cases[] = {
      {"none", UiImage::FillMethod::None, 0.25f, true, true, true, true},
      {"horizontal half", UiImage::FillMethod::Horizontal, 0.5f, true, false, true, false},
      {"vertical half", UiImage::FillMethod::Vertical, 0.5f, false, false, true, true},
      {"radial quarter", UiImage::FillMethod::Radial360, 0.25f, false, true, false, false},
      {"radial half", UiImage::FillMethod::Radial360, 0.5f, false, true, false, true},
      {"radial three quarters", UiImage::FillMethod::Radial360, 0.75f, false, true, true, true},
      {"horizontal empty", UiImage::FillMethod::Horizontal, 0, false, false, false, false},
  };
  SceneObject& canvas = Canvas();
  UiImage& image = Image(canvas, {50, 100}, {40, 40}, Color::White(), "white");
  for (const Case& c : cases) {
    image.fillMethod = c.method;
    image.fillAmount = c.amount;
    Draw();
    // The picture covers x 30 to 70 and y 80 to 120. Each sample is the middle of one quarter of
    // it, 10 px from the lines where these fills are cut.
    EXPECT_PRED2(Near, At(40, 110), c.topLeft ? kWhite : kBlack) << c.what << ": top left";
    EXPECT_PRED2(Near, At(60, 110), c.topRight ? kWhite : kBlack) << c.what << ": top right";
    EXPECT_PRED2(Near, At(40, 90), c.bottomLeft ? kWhite : kBlack) << c.what << ": bottom left";
    EXPECT_PRED2(Near, At(60, 90), c.bottomRight ? kWhite : kBlack) << c.what << ": bottom right";
  }
}

TEST_F(RenderTest, ChildrenDrawOverParentsAndCanvasesByOrder) {
  // Order 1 draws over order 0, so the canvas called back ends up on top. It is also the one made
  // first, which shows that the order number beats creation.
  SceneObject& back = Canvas(1);
  SceneObject& front = Canvas(0);
  UiImage& parent = Image(back, {50, 100}, {40, 40}, Color::Hex(0xff0000));
  Image(parent.Owner(), {20, 20}, {20, 20}, Color::Hex(0x0000ff));  // centred in its parent
  Image(front, {50, 150}, {40, 40}, Color::Hex(0x00ff00));
  Image(back, {50, 150}, {40, 40}, Color::Hex(0xffffff));
  Draw();
  EXPECT_PRED2(Near, At(50, 100), kBlue) << "a child over its parent";
  EXPECT_PRED2(Near, At(35, 100), kRed);
  EXPECT_PRED2(Near, At(50, 150), kWhite) << "the canvas of higher order on top";
}

TEST_F(RenderTest, AnUnclickableButtonIsDimmedWithItsLabelArea) {
  SceneObject& canvas = Canvas();
  UiImage& image = Image(canvas, {50, 100}, {40, 40}, Color::White());
  UiButton& button = image.Owner().AddComponent<UiButton>();
  Image(image.Owner(), {20, 20}, {10, 10}, Color::White());
  Draw();
  EXPECT_PRED2(Near, At(35, 100), kWhite);
  button.interactable = false;
  Draw();
  // Dimming multiplies the colour by 0.6: 255 * 0.6 = 153. The child comes out at 153 as well, so
  // the factor reaches it once; applied twice it would give about 92.
  EXPECT_PRED2(Near, At(35, 100), (Rgb{153, 153, 153}));
  EXPECT_PRED2(Near, At(50, 100), (Rgb{153, 153, 153})) << "what the button holds dims with it";
}

TEST_F(RenderTest, UiElementsTurnAndScaleAboutTheirPivot) {
  SceneObject& canvas = Canvas();
  UiImage& image = Image(canvas, {50, 100}, {40, 20}, Color::White(), "halves");
  image.GetTransform().SetEuler({0, 0, 90});
  Draw();
  // After the quarter turn the 40 x 20 px image stands 20 wide and 40 high, x 40 to 60 and y 80 to
  // 120. Pixel (35, 100) was inside it before the turn and is now outside.
  EXPECT_PRED2(Near, At(50, 85), kRed) << "the left half turned to the bottom";
  EXPECT_PRED2(Near, At(50, 115), kBlue);
  EXPECT_PRED2(Near, At(35, 100), kBlack);

  // The turn is undone first so that the scale is seen by itself. Twice 40 px about x = 50 gives
  // 10 to 90, and the samples at 15 and 85 lie outside the unscaled 30 to 70.
  image.GetTransform().SetEuler({0, 0, 0});
  image.GetTransform().SetLocalScale({2, 1, 1});
  Draw();
  EXPECT_PRED2(Near, At(15, 100), kRed) << "twice as wide about the centre";
  EXPECT_PRED2(Near, At(85, 100), kBlue);
}

TEST_F(RenderTest, PreserveAspectFitsThePictureInsideTheRect) {
  SceneObject& canvas = Canvas();
  UiImage& image = Image(canvas, {50, 100}, {40, 40}, Color::White(), "wide");
  // The 32 x 16 picture fits the square by its width and comes out 20 px high, y 90 to 110. The
  // sample at 115 is inside the rect but above the fitted picture; once the picture is stretched,
  // it is covered.
  image.preserveAspect = true;
  Draw();
  EXPECT_PRED2(Near, At(50, 100), (Rgb{0, 255, 0}));
  EXPECT_PRED2(Near, At(50, 115), kBlack) << "a 2:1 picture fills 40 x 20 of a 40 x 40 rect";
  image.preserveAspect = false;
  Draw();
  EXPECT_PRED2(Near, At(50, 115), (Rgb{0, 255, 0}));
}

TEST_F(RenderTest, LabelsRenderAgainOnlyWhenWhatTheyShowChanges) {
  SceneObject& canvas = Canvas();
  RectTransform& rect = Element(canvas, {50, 100}, {90, 40});
  UiLabel& label = rect.Owner().AddComponent<UiLabel>();
  label.SetText("Hi");
  label.fontSize = 24;
  Draw();
  // The count grows when a label's text is made into a texture, so the first frame brings it to 1.
  // The light pixels show that this texture also reaches the screen.
  EXPECT_EQ(renderer->TextRenderCount(), 1u);
  EXPECT_GT(LightPixels(5, 80, 95, 120), 30) << "the text shows";
  struct Step {
    const char* what;
    std::function<void()> change;
    uint64_t renders;  // the count after the next frame
  };
  // The changes add up and the numbers are running totals, so an unchanged number means the kept
  // texture was used again. Moving, fading and scaling alter how it is drawn, not what it holds.
  // The colour step leaves the alpha at 0.5 and changes just the hue, yet needs a new texture. At
  // 200 x 400 the canvas is twice as large in pixels, so the text is made again.
  const Step steps[] = {
      {"nothing", [] {}, 1},
      {"the same text", [&] { label.SetText("Hi"); }, 1},
      {"a move",
       [&] {
         rect.anchoredPosition = {50, 60};
       },
       1},
      {"a fade", [&] { label.color.a = 0.5f; }, 1},
      {"a scale",
       [&] {
         rect.GetTransform().SetLocalScale({1.5f, 1.5f, 1});
       },
       1},
      {"new text", [&] { label.SetText("Ho"); }, 2},
      {"a font size", [&] { label.SetFontSize(30); }, 3},
      {"a colour", [&] { label.color = Color::Hex(0xffff00, 0.5f); }, 4},
      {"the language's script", [] { UiLabel::SetLanguageScript(TextScript::Chinese); }, 5},
      {"a screen size",
       [&] {
         engine.SetScreenSize({200, 400});
       },
       6},
  };
  for (const Step& s : steps) {
    s.change();
    Draw();
    EXPECT_EQ(renderer->TextRenderCount(), s.renders) << "after " << s.what;
  }
  // The script is set for the class and not for this one label, so it is put back for the tests
  // that run afterwards in the same process.
  UiLabel::SetLanguageScript(TextScript::Latin);
}

TEST_F(RenderTest, LabelsAlignInsideTheirRect) {
  SceneObject& canvas = Canvas();
  UiLabel& label = Element(canvas, {50, 100}, {90, 40}).Owner().AddComponent<UiLabel>();
  label.SetText("ab");
  label.fontSize = 24;
  label.outline = false;
  struct Case {
    UiLabel::Align align;
    bool left, middle, right;
  };
  const Case cases[] = {{UiLabel::Align::Left, true, false, false},
                        {UiLabel::Align::Center, false, true, false},
                        {UiLabel::Align::Right, false, false, true}};
  for (const Case& c : cases) {
    label.align = c.align;
    Draw();
    // The rect runs from x 5 to 95, and the boxes are its left end, middle and right end, 20 px
    // wide with gaps between. A text of two letters belongs in one of them; more than 10 light
    // pixels counts as text being there.
    EXPECT_EQ(LightPixels(5, 80, 25, 120) > 10, c.left) << static_cast<int>(c.align);
    EXPECT_EQ(LightPixels(40, 80, 60, 120) > 10, c.middle) << static_cast<int>(c.align);
    EXPECT_EQ(LightPixels(75, 80, 95, 120) > 10, c.right) << static_cast<int>(c.align);
  }
}

// --- the sprite cache ---------------------------------------------------------------------

TEST_F(RenderTest, AMissingOrBrokenSpriteDrawsThePlaceholderAndIsReportedOnce) {
  for (const char* name : {"no_such_sprite", "broken"}) {
    SpriteRenderer& r = AddSprite(name, {0, 0});
    Log::BeginCapture();
    // Two frames are drawn because the second must show the placeholder again without another
    // report.
    Draw();
    Draw();
    std::vector<Log::Line> lines = Log::EndCapture();
    EXPECT_PRED2(Near, At(50, 100), (Rgb{255, 0, 255})) << name;
    // A line counts when it is a warning that holds the sprite's name and its full path in the
    // sprite directory. The path is matched without the file's ending.
    int reports = 0;
    for (const Log::Line& line : lines)
      reports += line.level == Log::Level::Warning && line.text.find(name) != std::string::npos &&
                 line.text.find((spriteDir / name).string()) != std::string::npos;
    EXPECT_EQ(reports, 1) << name << ": the path is reported once";
    // Both sprites lie on the same spot, so the first is switched off to let the second be seen by
    // itself.
    r.SetEnabled(false);
  }
}

TEST_F(RenderTest, WithoutEvenThePlaceholderAMagentaCheckerShows) {
  // This directory has no placeholder.svg, so the cache has to fall back on a picture of its own.
  // The fixture's destructor removes just its own directory, which leaves this one for the test to
  // delete.
  fs::path bare = MakeSpriteDir(false);
  renderer->Textures().SetSpriteDir(bare);
  AddSprite("no_such_sprite", {0, 0}, {4, 4});
  Log::BeginCapture();
  Draw();
  Log::EndCapture();
  bool magenta = false, black = false;
  // The sprite is 4 units or 80 px wide, from 10 to 90, so the samples stay inside it. The size of
  // the checker's fields is left open: both colours just have to turn up along the row.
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
  // Below 256 the steps are a power of two and one and a half times it, so 100 passes 96 and goes
  // to 128. From 256 an octave has eight steps: 257 goes to 256 + 32 = 288, and 1600 to 1024 + 5 *
  // 128 = 1664. Zero and negative sizes give the smallest step, 8, and sizes past 2048 stay at
  // 2048.
  for (auto [px, rounded] : cases) EXPECT_EQ(TextureCache::RoundSize(px), rounded) << px;
}

TEST_F(RenderTest, AStretchedSpriteIsRasterizedToCoverItsBoxAndUnusedSizesAreFreed) {
  TextureCache& cache = renderer->Textures();
  // The box is square but the picture is 2:1. To cover the box and keep its proportions it must be
  // at least 20 high, and so at least 40 wide.
  const SpriteTexture* tex = cache.Get(Sprite::Named("wide"), 20, 20);
  ASSERT_NE(tex, nullptr);
  EXPECT_GE(tex->height, 20);
  EXPECT_GE(tex->width, 40);
  EXPECT_NEAR(cache.Aspect(Sprite::Named("wide")), 2.0f, 0.01f);
  const uint64_t loads = cache.LoadCount();
  // Both 19 and 18 fall in the same step as 20, above 16 and up to 24, so the cache returns the
  // very same texture and loads nothing.
  EXPECT_EQ(cache.Get(Sprite::Named("wide"), 19, 18), tex) << "the same size step is reused";
  EXPECT_EQ(cache.LoadCount(), loads);
  EXPECT_EQ(cache.Get(Sprite{}, 20, 20), nullptr) << "no sprite, no texture";
  // With no Get between these frames the texture stays idle for longer than kUnusedFrames and is
  // freed. The pointer tex must not be followed after this loop.
  for (uint64_t i = 0; i < TextureCache::kUnusedFrames + 120; ++i) cache.EndFrame();
  EXPECT_EQ(cache.TextureCount(), 0u);
}

TEST_F(RenderTest, ScaledSpritesReuseALargerSizeAndPlainRectanglesStaySmall) {
  TextureCache& cache = renderer->Textures();
  // By the rounding rule 800 belongs to the 832 step. The texture made here then serves the loop's
  // smaller sizes, down to 261 x 130.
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
  // The unnamed stream closes at the end of the statement, so the file is complete before the
  // cache reads it.
  std::ofstream(dir / "fill.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
                                     R"(<rect x="0" y="0" width="16" height="16" fill="#ffffff"/></svg>)";
  cache.SetSpriteDir(dir);
  // One rectangle of one colour over the whole picture looks the same at any scale, so the cache
  // answers with its smallest step, 8. A request of another size and shape gets the same texture
  // back.
  const SpriteTexture* fill = cache.Get(Sprite::Named("fill"), 2000, 2000);
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->width, 8) << "a plain rectangle is stretched from a tiny texture";
  EXPECT_EQ(cache.Get(Sprite::Named("fill"), 3000, 900), fill);
  // A vignette: one gradient over the whole picture has no edge a large texture would keep.
  std::ofstream(dir / "vignette.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="9" height="16"><defs><radialGradient id="g">)"
         R"(<stop offset="0" stop-color="#f00" stop-opacity="0"/><stop offset="1" stop-color="#f00"/>)"
         R"svg(</radialGradient></defs><rect x="0" y="0" width="9" height="16" fill="url(#g)"/></svg>)svg";
  // Although 1920 px are asked for, the height stays at kGradientCoverMaxSize. The file was
  // written after SetSpriteDir, which works because a sprite is read when it is first asked for.
  const SpriteTexture* vignette = cache.Get(Sprite::Named("vignette"), 1080, 1920);
  ASSERT_NE(vignette, nullptr);
  EXPECT_EQ(vignette->height, TextureCache::kGradientCoverMaxSize);
  fs::remove_all(dir);
}

TEST_F(RenderTest, ASceneShowsNothingItsLoadDidNotPrepareHiddenPooledSwappedAndScaledToo) {
  engine.RegisterScene("Prepared", [](Scene& scene) {
    // The roots are found by number further down, so the order in which they are made matters: 0
    // Camera, 1 Shown, 2 Pooled, 3 Canvas, 4 Posed. Panel and Badge are first children of Canvas
    // and Shown.
    SceneObject& cam = scene.CreateObject("Camera");
    cam.GetTransform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>().orthographicSize = 5;
    SceneObject& shown = scene.CreateObject("Shown");
    shown.AddComponent<SpriteRenderer>().sprite = Sprite::Named("red");
    AnimatorState walk;
    // This sprite is named by an animation frame and not by a renderer, and the load has to find
    // it all the same.
    walk.frames = {Sprite::Named("stack")};
    shown.AddComponent<Animator>().states = {walk};
    SceneObject& pooled = scene.CreateObject("Pooled");
    pooled.AddComponent<SpriteRenderer>().sprite = Sprite::Named("blue");
    pooled.SetActive(false);
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<UiCanvas>().referenceResolution = {100, 200};
    SceneObject& panel = scene.CreateObject("Panel", &canvas);
    auto& rt = panel.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.sizeDelta = {80, 40};
    panel.AddComponent<UiImage>().sprite = Sprite::Named("wide");
    // At scale 0 the panel has no size on screen, so a load that went by the current scale would
    // plan a texture far too small for it.
    panel.GetTransform().SetLocalScale({0, 0, 1});  // about to pop in
    SceneObject& badge = scene.CreateObject("Badge", &shown);
    badge.AddComponent<SpriteRenderer>().sprite = Sprite::Named("white");
    badge.GetTransform().SetLocalScale({0, 0, 0});  // a world sprite about to pop in
    auto& posed = scene.CreateObject("Posed").AddComponent<SpriteRenderer>();
    posed.sprite = Sprite::Named("red");
    // Nothing else in the scene names this sprite before the swap at frame 500, so the list is
    // what lets the load know of it.
    posed.alternates = {Sprite::Named("halves")};  // a pose game code swaps in
  });
  TextureCache& cache = renderer->Textures();
  // The pooled copy shows long after the load, when the worker is through, and then in the
  // first frame, before the worker got to it: both draw from what the load planned.
  for (const int pooledShows : {1000, 0}) {
    SCOPED_TRACE("pooled copy shown at frame " + std::to_string(pooledShows));
    cache.Clear();  // nothing left over from the first round
    engine.LoadScene("Prepared");
    // The preparation runs here, before the count is taken, which keeps its own loads out of the
    // baseline. From then on DrawLoadCount may not move, for it counts the textures a frame had to
    // load for itself.
    renderer->PrepareScene(engine);
    const uint64_t drawLoads = cache.DrawLoadCount();
    Scene& scene = *engine.ActiveScene();
    SceneObject& shown = *scene.Roots()[1];
    SceneObject& panel = *scene.Roots()[3]->Children().front();
    SceneObject& badge = *shown.Children().front();
    uint64_t loadsOnceReady = 0;
    // The run is twice as long as the wait after which the cache frees an idle texture. A prepared
    // texture that was dropped too early would have to be loaded while drawing, and the count
    // would show it.
    for (int frame = 0; frame < 2 * static_cast<int>(TextureCache::kUnusedFrames); ++frame) {
      if (frame == 400 && pooledShows > 0) {
        // Frames go on while the worker finishes; from then on nothing is rasterized at all.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // The deadline turns a worker that never ends into a failed check instead of a test that
        // hangs.
        while (cache.PreparingInBackground() && std::chrono::steady_clock::now() < giveUp) {
          Draw();
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(cache.PreparingInBackground());
        // In the round that shows the pooled copy in the first frame there is no wait, so this
        // number stays 0 and is not compared at the end.
        loadsOnceReady = cache.LoadCount();
      }
      // The panel pops in over the first frames, the badge a while later.
      const float scale = std::min(1.0f, static_cast<float>(frame) / 30);
      panel.GetTransform().SetLocalScale({scale, scale, 1});
      // The badge stays at 0 up to frame 600, has half its size at 615 and all of it from 630. The
      // clamp's lower end is needed, because the fraction is negative before frame 600 and would
      // mirror the sprite.
      const float grown = std::clamp(static_cast<float>(frame - 600) / 30, 0.0f, 1.0f);
      badge.GetTransform().SetLocalScale({grown, grown, 1});
      // The changes come before Step and Draw, so they show in the frame they are made in, and
      // that very frame has to find its texture ready.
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

TEST_F(RenderTest, ASceneLoadedWhileTheLastOneIsStillPreparingStartsAfresh) {
  engine.RegisterScene("Many", [](Scene& scene) {
    SceneObject& cam = scene.CreateObject("Camera");
    cam.GetTransform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>().orthographicSize = 5;
    for (const char* name : {"red", "blue", "white", "halves", "stack", "wide"}) {
      SceneObject& hidden = scene.CreateObject(name);
      hidden.AddComponent<SpriteRenderer>().sprite = Sprite::Named(name);
      hidden.SetActive(false);
    }
  });
  TextureCache& cache = renderer->Textures();
  // A round may replace the one before it while that one's worker is still busy. The last load has
  // to end up with a full plan of its own, whatever the earlier ones left undone.
  for (int load = 0; load < 3; ++load) {
    engine.LoadScene("Many");
    renderer->PrepareScene(engine);  // the last load's worker is dropped where it stands
  }
  const uint64_t drawLoads = cache.DrawLoadCount();
  // The roots include the camera, which is active already. The hidden sprites show in the first
  // frame after the load, which leaves the worker next to no time, and still the draw may not load
  // anything itself.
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
    // At this size the batch cuts the picture into bands, while RasterizeSvg draws the same
    // picture at the same size in one piece to compare with.
    batch.Add(*svg, RasterBatch::kBandFrom);
    batch.Run(4);
    // Take(0) hands over the first picture added. This surface and the whole one belong to the
    // test, which frees both at the end of the round.
    SDL_Surface* banded = batch.Take(0);
    SDL_Surface* whole = RasterizeSvg(*svg, RasterBatch::kBandFrom);
    ASSERT_NE(banded, nullptr);
    ASSERT_NE(whole, nullptr);
    ASSERT_EQ(banded->w, whole->w);
    ASSERT_EQ(banded->h, whole->h);
    int off = 0;
    // A pixel has four bytes and they are compared one by one. Each surface is walked by its own
    // pitch, since rows may be padded and the two pitches need not be equal.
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

TEST(TextureCacheBudget, TheLongestUnusedTexturesGoFirst) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(sdl, nullptr);
  {
    // The textures belong to the SDL renderer, so the inner block ends the cache's life before
    // that renderer is destroyed.
    TextureCache cache(sdl, UPSHOT_SOURCE_ASSETS "/sprites");
    // 2048 px squares are 16 MiB each: the budget holds four.
    const char* names[] = {"coin", "box", "gold", "gear", "ball_0", "ball_1", "bat_0"};
    // Seven names and the shadow would take 8 * 16 = 128 MiB, twice the budget, so some have to
    // go. The shadow is asked for in every round and so is not the longest unused; coin is asked
    // for in the first round and then left alone.
    for (const char* name : names) {
      ASSERT_NE(cache.Get(Sprite::Named("ui_shadow"), 2048, 2048), nullptr);
      ASSERT_NE(cache.Get(Sprite::Named(name), 2048, 2048), nullptr) << name;
      cache.EndFrame();
    }
    EXPECT_LE(cache.Bytes(), TextureCache::kBudgetBytes);
    const uint64_t loads = cache.LoadCount();
    // The shadow is checked before coin, because loading coin again may push another texture out
    // to stay within the budget.
    cache.Get(Sprite::Named("ui_shadow"), 2048, 2048);
    EXPECT_EQ(cache.LoadCount(), loads) << "the one drawn every frame stays";
    cache.Get(Sprite::Named("coin"), 2048, 2048);
    EXPECT_EQ(cache.LoadCount(), loads + 1) << "the longest unused went";
  }
  // The renderer draws into the surface, so it is destroyed first and the surface after it.
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(target);
}

// --- screenshots and backends -------------------------------------------------------------

TEST_F(RenderTest, SavePngWritesTheDrawnFrameOpaque) {
  AddSprite("red", {0, 0});
  // The blue background gives the pixels away from the sprite a known colour. The sprite covers x
  // 40 to 60 and y 90 to 110, so (50, 100) is red and (2, 2) is blue.
  camera->background = Color::Hex(0x0000ff);
  Draw();
  const fs::path file = spriteDir / "shot.png";
  std::string error;
  ASSERT_TRUE(renderer->SavePng(file, &error)) << error;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // After the conversion a pixel can be compared as one number whatever format the loader chose:
  // 0xffff0000 is opaque red, with the alpha in the top byte.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(argb, nullptr);
  EXPECT_EQ(argb->w, 100);
  EXPECT_EQ(argb->h, 200);
  // The pitch is in bytes and a pixel takes 4, so a row is pitch / 4 numbers long. Row 0 is the
  // top one here, unlike in At().
  auto pixel = [&](int x, int y) { return static_cast<Uint32*>(argb->pixels)[y * argb->pitch / 4 + x]; };
  EXPECT_EQ(pixel(50, 100), 0xffff0000u);
  EXPECT_EQ(pixel(2, 2), 0xff0000ffu);
  SDL_FreeSurface(argb);
  // Missing directories are not made: the call returns false and the error names the path.
  EXPECT_FALSE(renderer->SavePng(spriteDir / "no_such_dir" / "shot.png", &error));
  EXPECT_NE(error.find("no_such_dir"), std::string::npos) << error;
}

TEST_F(RenderTest, AnOffscreenTargetFollowsTheEngineScreenSize) {
  // The fixture's target is 100 x 200. The next Draw takes up the new size, with no call on the
  // renderer itself.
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
  // The callback runs before the frame's step, as the quit check below shows. The pointer goes
  // down in the fifth call; PointerPressed is true in one call and false in the others, so the sum
  // of the bools is 1.
  backend.Run(engine, 60, [&](Engine& e) {
    ++calls;
    if (calls == 5) e.GetInput().PointerDown({10, 10});
    pressedFrames += e.GetInput().PointerPressed();
  });
  EXPECT_EQ(backend.FramesRun(), 60u);
  // Sixty frames that add up to 1 second of engine time make a step 1 / 60 long, however fast the
  // loop really ran.
  EXPECT_NEAR(engine.Clock().UnscaledTime(), 1.0f, 1e-4f);
  EXPECT_EQ(pressedFrames, 1) << "a press lasts one frame";
  EXPECT_EQ(engine.ScreenSize(), (Vec2{540, 960}));

  calls = 0;
  // A frame count of 0 means no limit, so the quit is what ends this run. Nine calls are followed
  // by a step and the tenth is not: 60 + 9 = 69, as FramesRun goes on from the first run.
  backend.Run(engine, 0, [&](Engine&) {
    if (++calls == 10) backend.RequestQuit();
  });
  EXPECT_EQ(calls, 10);
  EXPECT_EQ(backend.FramesRun(), 69u) << "the frame that asked to quit does not step";
  // A new Run does not clear the request, so this one ends before its first step.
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
  // One frame is enough for a screenshot, and an empty callback is accepted.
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
  // The override wins without being looked at: the directory it names is not created here.
  EXPECT_EQ(FindAssetDir(root / "mine", root / "game" / "upshot"), root / "mine");
  // The second argument is the program's path, and an assets directory beside it is used. The
  // program file itself need not exist.
  EXPECT_EQ(FindAssetDir({}, root / "game" / "upshot"), root / "game" / "assets");
  // From prefix/bin the search goes to the neighbouring share/upshot, which counts as an install
  // when it holds a sprites directory. The tree under empty lacks one and falls through.
  EXPECT_EQ(FindAssetDir({}, root / "prefix" / "bin" / "upshot"), root / "prefix" / "share" / "upshot");
  // The end of the search depends on the build: the built assets where that directory exists, the
  // source tree's otherwise.
  const fs::path fallback =
      fs::is_directory(UPSHOT_BUILD_ASSETS) ? fs::path(UPSHOT_BUILD_ASSETS) : fs::path(UPSHOT_SOURCE_ASSETS);
  EXPECT_EQ(FindAssetDir({}, root / "bare" / "upshot"), fallback);
  EXPECT_EQ(FindAssetDir({}, root / "empty" / "bin" / "upshot"), fallback);
  EXPECT_EQ(FindAssetDir({}, {}), fallback);
  fs::remove_all(root);
}

}  // namespace
}  // namespace upshot

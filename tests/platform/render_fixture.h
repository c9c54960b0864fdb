/*
 * Sets up a small engine scene whose drawn pixels a test can check by colour. The fixture's
 * constructor loads an empty scene, adds a camera and points an offscreen renderer at a temporary
 * directory of generated pictures. A test then adds sprites or UI elements through the helpers,
 * changes their fields through the returned references, calls Draw and reads colours back with At.
 * Reading comes after drawing, since At looks at what the last Draw left in the renderer. Helper
 * positions and pixel reads both count from the bottom-left corner.
 */
#pragma once
// The rig the drawing tests share: a 100 x 200 px offscreen screen, a directory of tiny sprites
// of known colours, and reading back the drawn pixels. Everything draws with SDL's software
// renderer.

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
#include "platform/render/renderer.h"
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

namespace upshot::render_fixture {

namespace fs = std::filesystem;

struct Rgb {
  int r = 0, g = 0, b = 0;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in Rgb's namespace; failed
// colour checks then print as (r,g,b) and not as raw bytes.
inline std::ostream& operator<<(std::ostream& os, Rgb c) {
  return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

/// Within a rounding step or two of blending and filtering.
inline bool Near(Rgb a, Rgb b) {
  // Applied to each channel on its own: 141 still passes for an expected 153, while 140 fails even
  // if the other two channels match.
  constexpr int kTolerance = 12;
  return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance &&
         std::abs(a.b - b.b) <= kTolerance;
}

// The stream closes as the function returns, so the text is on disk before a renderer loads the
// file.
inline void WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream out(file);
  out << text;
}

// The viewBox equals the pixel size, so one unit in `body` is one pixel of the picture. The body
// goes in unescaped and must be valid SVG markup.
inline std::string Svg(int w, int h, const std::string& body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) + "\">" +
         body + "</svg>";
}

/// A directory of tiny sprites of known colours.
inline fs::path MakeSpriteDir(bool withPlaceholder = true) {
  // The counter separates the tests of one process and the process id separates test runs going on
  // side by side, so none deletes another's pictures.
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
  // SVG counts y downwards, so red is the upper half.
  WriteFile(dir / "stack.svg", Svg(16, 16,
                                   "<rect width=\"16\" height=\"8\" fill=\"#ff0000\"/>"
                                   "<rect y=\"8\" width=\"16\" height=\"8\" fill=\"#0000ff\"/>"));
  // Twice as wide as high, for aspect checks. The circle has the colour of its background, so the
  // picture is plain green.
  WriteFile(dir / "wide.svg", Svg(32, 16,
                                  "<rect width=\"32\" height=\"16\" fill=\"#00ff00\"/>"
                                  "<circle cx=\"16\" cy=\"8\" r=\"4\" fill=\"#00ff00\"/>"));
  // The circle touches all four sides and leaves the corners transparent.
  WriteFile(dir / "dot.svg", Svg(16, 16, "<circle cx=\"8\" cy=\"8\" r=\"8\" fill=\"#ff0000\"/>"));
  // Present on disk but not parseable, which is a different failure from a missing file.
  WriteFile(dir / "broken.svg", "this is not a picture");
  if (withPlaceholder)
    WriteFile(dir / "placeholder.svg", Svg(16, 16, "<rect width=\"16\" height=\"16\" fill=\"#ff00ff\"/>"));
  return dir;
}

/// A 100 x 200 px screen; the camera shows 10 units high (20 px per unit), centred on 0.
class RenderTest : public ::testing::Test {
 protected:
  RenderTest() : spriteDir(MakeSpriteDir()) {
    engine.RegisterScene("Test", [](Scene&) {});
    // Has to come before the first Create, which adds its object to the active scene.
    engine.LoadScene("Test");
    engine.SetScreenSize({100, 200});
    SceneObject& cam = Create("Camera");
    cam.GetTransform().SetPosition({0, 0, -10});
    camera = &cam.AddComponent<Camera>();
    // Half the visible height: 200 px over 10 units gives 20 px per unit. The 100 px width then
    // shows x from -2.5 to 2.5, and world (0, 4) lands on pixel (50, 180).
    camera->orthographicSize = 5;
    camera->background = Color::Hex(0x000000);
    std::string error;
    renderer = Renderer::Offscreen(100, 200, &error);
    if (!renderer) ADD_FAILURE() << error;
    renderer->Textures().SetSpriteDir(spriteDir);
  }
  ~RenderTest() override {
    // The error_code overload reports failure without throwing; an exception leaving a destructor
    // would end the whole test run.
    std::error_code ec;
    fs::remove_all(spriteDir, ec);
  }

  SceneObject& Create(const std::string& name, SceneObject* parent = nullptr) {
    return engine.ActiveScene()->CreateObject(name, parent);
  }
  // `name` serves as both the object's name and the picture's file name without extension. `size`
  // is in world units, so the default covers 20 x 20 px.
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
    canvas.referenceResolution = {100, 200};
    canvas.sortingOrder = order;
    return o;
  }
  /// A fixed-size element centred at `center` (pixels from the bottom-left corner).
  RectTransform& Element(SceneObject& parent, Vec2 center, Vec2 size) {
    SceneObject& o = Create("Element", &parent);
    auto& rt = o.AddComponent<RectTransform>();
    // With both anchors on the parent's bottom-left corner, anchoredPosition counts from that
    // corner and sizeDelta is the full size. Inside a 40 x 40 parent, {20, 20} is therefore the
    // middle.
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
    // SDL counts rows from the top, so y = 190 reads row 9. The 199 ties this to a 200 px high
    // target; a test with another height has to read its pixels itself.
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
        // Adds 1 for a light pixel. The division drops the remainder, so the channels must sum to
        // at least 483.
        count += (c.r + c.g + c.b) / 3 > 160;
      }
    return count;
  }

  fs::path spriteDir;
  Engine engine;
  Camera* camera = nullptr;
  // Declared after the engine, so it is destroyed first.
  std::unique_ptr<Renderer> renderer;
};

}  // namespace upshot::render_fixture

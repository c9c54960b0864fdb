#pragma once
// Draws a frame of the engine with SDL's renderer: the world's drawables through the main
// camera (sprites, particles, lights, sorted by order), then the screen's (every UI canvas) on
// top. It knows drawables only through their one face (drawable.h), found in the engine's
// drawable roster. Everything goes through batched triangle lists, so rotation, flips, crops and
// tints take one path.

#include "platform/common/math.h"
#include "platform/core/ref.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace upshot {

class DrawBatch;
class Drawable;
class Engine;
class OverlayPainter;
class ScreenCovers;
struct DrawContext;
class TextTextures;
class TextureCache;

class Renderer {
 public:
  /// A renderer for `window` (which must outlive it): accelerated with vsync, else SDL's
  /// software renderer. nullptr with `*error` set when neither can be made.
  static std::unique_ptr<Renderer> ForWindow(SDL_Window* window, std::string* error);
  /// A software renderer drawing into a width × height px surface of its own; needs no video
  /// subsystem (benchmarks, headless screenshots). The surface follows the engine's screen
  /// size at each Draw, up to kMaxOffscreenSide a side (a 1440 x 2560 phone fits whole).
  static std::unique_ptr<Renderer> Offscreen(int width, int height, std::string* error);
  static constexpr int kMaxOffscreenSide = 4096;
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Draws one frame of `engine` into the back buffer: the main camera's background, the world
  /// and the UI. Does not present.
  void Draw(Engine& engine);
  /// Rasterizes every sprite the active scene can show at the size it is drawn, once per scene
  /// load (Draw does it first when a scene was loaded since the last call), so that the
  /// scene's first frames load nothing. Called outside Draw, a window's accelerated renderer
  /// also draws the scene once, flushed and not shown: the driver makes its programs and the
  /// labels render their texts during the load rather than in the first frame shown.
  void PrepareScene(Engine& engine);
  /// Has the cache make ahead the large pictures of the windows the engine says will show
  /// (Engine::WillShow); Draw does it first.
  void MakeAhead(Engine& engine);
  /// Shows the drawn frame (a window's renderer; nothing for an offscreen one).
  void Present();
  /// Writes what was drawn since the last Present (for an offscreen renderer: the last Draw)
  /// as an opaque PNG. False with `*error` set on failure.
  bool SavePng(const std::filesystem::path& file, std::string* error = nullptr);

  /// The size of the drawing target in pixels.
  Vec2 OutputSize() const;
  /// Whether presenting waits for the display's refresh.
  bool HasVsync() const { return vsync_; }
  bool IsSoftware() const { return software_; }
  /// How many texts this renderer has rendered so far (a frame where no label changed adds 0).
  uint64_t TextRenderCount() const;
  /// The last frame's pixels drawn over the screen's pixels: the clear and every triangle's
  /// share of the part of the screen it was clipped to, overlaps counted each time (1 is one
  /// screenful). Overlay shapes drawn after the scene (notices, the debug overlay) are left out.
  double Overdraw() const { return overdraw_; }
  TextureCache& Textures() { return *textures_; }
  /// The SDL renderer underneath; owned by this object.
  SDL_Renderer* Native() const { return sdl_; }

 private:
  struct DrawItem {
    int order = 0;
    uint32_t seq = 0;
    Drawable* drawable = nullptr;
  };

  Renderer(SDL_Renderer* sdl, SDL_Surface* target, bool vsync, bool software);
  bool MatchTargetSize(Vec2 screen);

  /// Lists the world's and the screen's drawables that have a picture, back to front.
  void Collect(Engine& engine);
  /// Finds the opaque boxes the listed drawables will paint, so that each draw fills only
  /// what later ones leave uncovered.
  void FindCovers(DrawContext& ctx, Vec2 screen);

  SDL_Renderer* sdl_ = nullptr;
  SDL_Surface* target_ = nullptr;  ///< the offscreen surface, or nullptr for a window
  bool vsync_ = false;
  bool software_ = false;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<TextTextures> texts_;
  std::unique_ptr<DrawBatch> batch_;
  std::unique_ptr<OverlayPainter> overlayPainter_;
  std::unique_ptr<ScreenCovers> covers_;
  std::vector<DrawItem> world_;
  std::vector<DrawItem> screen_;
  double overdraw_ = 0;
  uint64_t preparedLoads_ = 0;  ///< the engine's scene load count when last prepared
  bool drawing_ = false;        ///< preparing from inside Draw: no warm-up draw
};

}  // namespace upshot

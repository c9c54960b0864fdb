#pragma once
// Draws a frame of the engine with SDL's renderer: the world through the main camera (sprites,
// particles, lights, sorted by order), then every UI canvas on top. Everything goes through
// batched triangle lists, so rotation, flips, crops and tints take one path.

#include "platform/common/math.h"
#include "platform/core/ref.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace upshot {

class Camera;
class Component;
class Engine;
class FontLibrary;
class OverlayPainter;
class Light2D;
class ParticleSystem;
class SceneObject;
class SpriteRenderer;
class TextRenderer;
class TextureCache;
class UiCanvas;
class UiImage;
class UiLabel;
class RectTransform;

class Renderer {
 public:
  /// Where lights draw among the world's sorting orders (they have no order of their own).
  static constexpr int kLightSortingOrder = 100;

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
  /// scene's first frames load nothing.
  void PrepareScene(Engine& engine);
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
  uint64_t TextRenderCount() const { return textRenders_; }
  /// The last frame's pixels drawn over the screen's pixels: the clear and every triangle's
  /// share of the screen, overlaps counted each time (1 is one screenful). Overlay shapes drawn
  /// after the scene (notices, the debug overlay) are left out.
  double Overdraw() const { return overdraw_; }
  TextureCache& Textures() { return *textures_; }
  /// The SDL renderer underneath; owned by this object.
  SDL_Renderer* Native() const { return sdl_; }

 private:
  struct Batch;
  struct DrawItem {
    int order = 0;
    uint32_t seq = 0;
    int kind = 0;
    Component* component = nullptr;
  };
  /// The rendered text of one label and what it was rendered from.
  struct LabelKey {
    uint32_t version = 0, languageVersion = 0;
    int pixelSize = 0, wrapWidth = 0, outline = 0, family = 0, align = 0;
    float letterSpacing = 0;
    Color color, outlineColor;
    bool hasOutline = false;
    bool operator==(const LabelKey&) const = default;
  };
  struct LabelTexture {
    Handle owner;
    LabelKey key;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    uint64_t lastDrawn = 0;
  };

  Renderer(SDL_Renderer* sdl, SDL_Surface* target, bool vsync, bool software);
  bool MatchTargetSize(Vec2 screen);

  void CollectWorld(Engine& engine);
  /// Whether the sprite, drawn first, covers every pixel of the screen with an opaque picture
  /// (so the clear under it can go).
  bool HidesScreen(const Camera& camera, SpriteRenderer& sprite);
  void DrawSprite(const Camera& camera, SpriteRenderer& sprite);
  void DrawParticles(const Camera& camera, ParticleSystem& particles);
  void DrawLight(const Camera& camera, Light2D& light);
  void DrawUi();
  void DrawUiObject(SceneObject& object, float dim, bool isRoot);
  void DrawImage(UiImage& image, const RectTransform& rect, float dim);
  void DrawLabel(UiLabel& label, const RectTransform& rect, float dim);
  const LabelTexture* LabelTextureFor(UiLabel& label, const RectTransform& rect);
  void SweepLabels();
  TextRenderer& Text();

  SDL_Renderer* sdl_ = nullptr;
  SDL_Surface* target_ = nullptr;  ///< the offscreen surface, or nullptr for a window
  bool vsync_ = false;
  bool software_ = false;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<TextRenderer> text_;
  std::unique_ptr<Batch> batch_;
  std::unique_ptr<OverlayPainter> overlayPainter_;
  std::vector<DrawItem> items_;
  std::vector<DrawItem> canvases_;
  std::unordered_map<const UiLabel*, LabelTexture> labels_;
  uint64_t frame_ = 0;
  uint64_t textRenders_ = 0;
  double overdraw_ = 0;
  uint64_t preparedLoads_ = 0;  ///< the engine's scene load count when last prepared
};

}  // namespace upshot

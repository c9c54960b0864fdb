#pragma once
// Draws a ScreenOverlay's shapes straight onto an SDL renderer, over everything else.

#include "platform/common/math.h"
#include "platform/render/screen_overlay.h"

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace upshot {

class TextRenderer;

class OverlayPainter {
 public:
  OverlayPainter() = default;
  ~OverlayPainter();
  OverlayPainter(const OverlayPainter&) = delete;
  OverlayPainter& operator=(const OverlayPainter&) = delete;

  /// Draws the overlay's shapes (screen pixels, y up) on a screen of `screen` px whose output
  /// holds `scale` output pixels per screen pixel. A text is rendered once and kept while it is
  /// drawn each frame (a banner's label shows for minutes; rendering it every frame was most of
  /// a windowed frame's allocations), then freed.
  void Draw(SDL_Renderer* sdl, TextRenderer& text, const ScreenOverlay& overlay, Vec2 screen, Vec2 scale);
  /// Frees every kept text (before the renderer they belong to goes).
  void Clear();

 private:
  struct Text {
    std::string text;
    int pixelSize = 0;
    Color color;
    SDL_Texture* texture = nullptr;
    float w = 0, h = 0;
    uint64_t lastDrawn = 0;
  };
  const Text* TextFor(SDL_Renderer* sdl, TextRenderer& text, const OverlayShape& shape, int pixelSize);

  std::vector<OverlayShape> shapes_;  ///< reused from frame to frame
  std::vector<Text> texts_;
  SDL_Renderer* owner_ = nullptr;  ///< the renderer the kept texts belong to
  uint64_t frame_ = 0;
};

}  // namespace upshot

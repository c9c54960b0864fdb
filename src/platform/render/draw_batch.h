#pragma once
// Triangles waiting for one SDL_RenderGeometry call: consecutive draws that share a texture and
// a blend mode go out together. It also counts the pixels the triangles fill (overdraw).

#include "platform/common/math.h"
#include "platform/render/draw_space.h"
#include "platform/render/screen_box.h"

#include <SDL.h>

#include <vector>

namespace upshot {

/// SDL's 8-bit colour of a float colour, each channel clamped and rounded.
SDL_Color ToSdl(Color c);
/// The colour `c` darkened by `dim` (0..1), its alpha kept.
SDL_Color Dimmed(Color c, float dim);

/// The area of triangle (a, b, c) inside `box`.
float ClippedTriangleArea(Vec2 a, Vec2 b, Vec2 c, const ScreenBox& box);

struct AlphaShape;

class DrawBatch {
 public:
  /// SDL 2.26's software renderer draws a big triangle's texture wrongly: quads are split into
  /// tiles of at most this many pixels a side there.
  static constexpr float kSoftwareTile = 256;
  static constexpr size_t kMaxVertices = 16384;
  /// A quad that fills fewer output pixels than this is drawn whole, its clear parts and all:
  /// cutting it would cost more vertices than the fill it saves.
  static constexpr float kShapedFromPixels = 64 * 64;

  /// Starts a frame on `sdl` for a screen of `screen` px drawn into `output` px.
  void Begin(SDL_Renderer* sdl, bool software, Vec2 screen, Vec2 output);
  /// Sends what waits unless `texture` and `blend` continue it (a full batch goes out too).
  /// `texture` nullptr draws plain colour.
  void Use(SDL_Texture* texture, SDL_BlendMode blend);
  void Flush();

  /// A vertex at `screen` px (origin bottom-left); its index in the batch.
  int Vertex(Vec2 screen, float u, float v, SDL_Color c);
  void Triangle(int a, int b, int c) { indices_.insert(indices_.end(), {a, b, c}); }
  /// The quad [a0, a1] × [b0, b1] of `basis`, with the texture's sub-rectangle `uv` stretched
  /// over it. Off-screen quads are dropped.
  void Quad(const Basis& basis, float a0, float b0, float a1, float b1, const Uv& uv, SDL_Color c);
  /// As Quad, for a texture whose pixels show only in `shape`: a large quad goes out as the
  /// parts of it where they show (the picture drawn is the same). The software renderer draws
  /// it whole.
  void ShapedQuad(const Basis& basis, float a0, float b0, float a1, float b1, const Uv& uv, SDL_Color c,
                  const AlphaShape& shape);
  /// Whether a box around these screen points reaches the part of the screen drawn into.
  bool Visible(Vec2 a, Vec2 b, Vec2 c, Vec2 d) const;

  /// Limits what follows to `box` (screen px), a part of the screen that later opaque pictures
  /// leave uncovered; what waits goes out first when the limit changes. Begin lifts it.
  void Clip(const ScreenBox& box);
  /// The part of the screen drawn into (the whole screen unless clipped).
  const ScreenBox& ClipBox() const { return clip_; }

  float ScreenWidth() const { return screenWidth_; }
  float ScreenHeight() const { return screenHeight_; }
  /// Output pixels covered by the triangles sent since the frame began, within the clip they
  /// were sent under, overlaps counted as often as they are drawn: the fill a GPU (or the
  /// software renderer) does for them.
  double Pixels() const { return pixels_; }
  /// Adds fill done outside the batch (the clear).
  void CountFill(double pixels) { pixels_ += pixels; }
  /// The vertices waiting to go out (output px, y down), in the order they were added.
  const std::vector<SDL_Vertex>& Pending() const { return vertices_; }

 private:
  void CountPixels();
  bool SplitForSoftware(const Basis& basis, float a0, float b0, float a1, float b1, const Uv& uv, SDL_Color c,
                        float widthPx, float heightPx);

  SDL_Renderer* sdl_ = nullptr;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  SDL_Texture* texture_ = nullptr;
  SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
  float screenWidth_ = 0, screenHeight_ = 0;
  Vec2 scale_{1, 1};
  bool software_ = false;
  double pixels_ = 0;
  ScreenBox clip_;
  SDL_Rect clipPx_{};  ///< clip_ in output pixels, widened to whole ones
};

}  // namespace upshot

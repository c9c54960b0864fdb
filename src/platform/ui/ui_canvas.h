#pragma once
// A screen-space canvas: the root of a UI tree, laid out in canvas units on a 1080 x 1920
// reference resolution and scaled to the window.

#include "platform/render/drawable.h"

namespace upshot {

class UiCanvas final : public Drawable {
 public:
  UiCanvas();

  Vec2 referenceResolution{1080, 1920};
  /// How the reference is fitted to the screen. WidthOrHeight blends the width's and the
  /// height's scale by matchWidthOrHeight; Expand takes the smaller of the two, so that the
  /// whole reference always fits and a screen of another shape only adds room on one axis
  /// (a landscape desktop window gets wide sides, a tall phone more height).
  enum class ScreenMatch { WidthOrHeight, Expand };
  ScreenMatch screenMatch = ScreenMatch::WidthOrHeight;
  /// 0 scales by width, 1 by height, in between blends the two (logarithmically).
  float matchWidthOrHeight = 0.5f;
  /// Canvases with higher orders draw on top and are hit first.
  int sortingOrder = 0;

  /// Screen pixels per canvas unit for the engine's ScreenSize(): 2^lerp(log2(w / refW),
  /// log2(h / refH), match), or min(w / refW, h / refH) under Expand. 1 while the screen or
  /// the reference has no area.
  float ScaleFactor() const;
  /// The canvas size in canvas units (the screen size divided by the scale factor).
  Vec2 Size() const;
  /// Canvas units (origin bottom-left) to screen pixels (origin bottom-left) and back.
  Vec2 CanvasToScreen(Vec2 canvas) const { return canvas * ScaleFactor(); }
  Vec2 ScreenToCanvas(Vec2 screen) const { return screen / ScaleFactor(); }

  int DrawOrder() const override { return sortingOrder; }
  /// Draws the canvas's tree: each object's images and labels, then its children, back to
  /// front; a nested canvas is left to its own turn.
  void Draw(DrawContext& ctx) override;
  /// Each element is a draw of its own, in the order Draw draws them.
  void FindCovers(DrawContext& ctx, ScreenCovers& covers) override;
  void DrawInTurn(DrawContext& ctx) override { Draw(ctx); }
};

}  // namespace upshot

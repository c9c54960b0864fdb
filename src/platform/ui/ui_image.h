#pragma once
// A UI picture: a sprite stretched over its rectangle, tinted, optionally partly filled.

#include "platform/render/drawable.h"
#include "platform/render/sprite.h"

#include <vector>

namespace upshot {

class UiImage final : public Drawable {
 public:
  UiImage() : Drawable(Space::InLayer) {}

  enum class FillMethod { None, Horizontal, Vertical, Radial360 };

  Sprite sprite;
  /// Other sprites game code puts on this image in play (a level marker's states), drawn at its
  /// size: loaded with the scene like the one it starts with.
  std::vector<Sprite> alternates;
  Color color = Color::White();
  /// The filled share, 0..1 (used with a fill method).
  float fillAmount = 1;
  FillMethod fillMethod = FillMethod::None;
  /// Whether the pointer can hit this image (decor and full-screen shades should not).
  bool raycastTarget = true;
  /// Keeps the sprite's shape inside the rectangle instead of stretching it.
  bool preserveAspect = false;

  void SetFill(float amount) { fillAmount = Clamp01(amount); }

  void Prepare(DrawPreparation& prep) const override;
  void Draw(DrawContext& ctx) override;
  bool OpaqueBox(DrawContext& ctx, ScreenBox* box) const override;
  Sprite* AnimatedSprite() override { return &sprite; }
};

}  // namespace upshot

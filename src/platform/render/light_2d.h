#pragma once
// A 2D light, drawn as an additive glow around its object; its intensity is settable.

#include "platform/render/drawable.h"

namespace upshot {

class Light2D : public Drawable {
 public:
  /// Where lights draw among the world's sorting orders (they have no order of their own).
  static constexpr int kSortingOrder = 100;

  Light2D() : Drawable(Space::World) {}

  Color color = Color::Hex(0xffd27a);
  /// Brightness; 1 is a gentle glow, the effects flash at up to 30 and fade to 0.
  float intensity = 1;
  /// Radius of the glow in world units.
  float radius = 2;
  /// How much of the glow one unit of intensity gives (the renderer saturates).
  float intensityScale = 0.05f;

  int DrawOrder() const override { return kSortingOrder; }
  void Prepare(DrawPreparation& prep) const override;
  void Draw(DrawContext& ctx) override;
};

}  // namespace upshot

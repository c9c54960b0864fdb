#pragma once
// A 2D light, drawn as an additive glow around its object; its intensity is settable.

#include "platform/core/component.h"

namespace upshot {

class Light2D : public Component {
 public:
  Color color = Color::Hex(0xffd27a);
  /// Brightness; 1 is a gentle glow, the effects flash at up to 30 and fade to 0.
  float intensity = 1;
  /// Radius of the glow in world units.
  float radius = 2;
  /// How much of the glow one unit of intensity gives (the renderer saturates).
  float intensityScale = 0.05f;
};

}  // namespace upshot

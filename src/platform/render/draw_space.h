#pragma once
// The frames drawables are drawn in: an affine map from a drawable's own coordinates to screen
// pixels (origin bottom-left, y up), and the texture coordinates of a quad.

#include "platform/common/math.h"

namespace upshot {

class Camera;
class Transform;

/// Maps local coordinates (a, b) to screen pixels (origin bottom-left, y up): an affine frame.
struct Basis {
  Vec2 origin, ex, ey;
  Vec2 At(float a, float b) const { return origin + ex * a + ey * b; }
};

/// Whether the frame keeps its axes upright on the screen (mirrored or not): a picture drawn
/// through it fills an upright box.
inline bool Upright(const Basis& b) {
  constexpr float kSlant = 1e-4f;  // px per unit
  return (b.ex.y < 0 ? -b.ex.y : b.ex.y) <= kSlant && (b.ey.x < 0 ? -b.ey.x : b.ey.x) <= kSlant;
}

/// Texture coordinates of a quad's left/right columns and bottom/top rows (SDL's v grows down).
struct Uv {
  float left = 0, right = 1, bottom = 1, top = 0;
  float U(float fa) const { return left + (right - left) * fa; }
  float V(float fb) const { return bottom + (top - bottom) * fb; }
};

/// The screen frame of an object's local xy plane.
Basis ObjectBasis(const Camera& camera, const Transform& t);
/// The screen frame of world axes around a world point, turned by `degrees`.
Basis WorldBasis(const Camera& camera, Vec2 at, float degrees);
/// Whole pixels that cover a length of `v` px (either sign).
int Pixels(float v);

}  // namespace upshot

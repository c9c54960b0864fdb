/*
 * Builds affine screen frames by projecting an origin and unit steps through the camera and
 * subtracting the projected origin.
 */
#include "platform/render/draw_space.h"

#include "platform/core/transform.h"
#include "platform/render/camera.h"

#include <cmath>

namespace upshot {
namespace {

Vec2 ScreenOf(const Camera& camera, Vec3 world) { return camera.WorldToScreenPoint(world).xy(); }

}  // namespace

Basis ObjectBasis(const Camera& camera, const Transform& t) {
  Vec2 o = ScreenOf(camera, t.TransformPoint({0, 0, 0}));
  return {o, ScreenOf(camera, t.TransformPoint({1, 0, 0})) - o,
          ScreenOf(camera, t.TransformPoint({0, 1, 0})) - o};
}

// The axes are measured at the camera's own position; only the origin uses `at`, on z = 0. At 90
// degrees ex becomes wy and ey becomes -wx.
Basis WorldBasis(const Camera& camera, Vec2 at, float degrees) {
  Vec3 eye = camera.GetTransform().Position();
  Vec2 o = ScreenOf(camera, eye);
  Vec2 wx = ScreenOf(camera, eye + Vec3{1, 0, 0}) - o;
  Vec2 wy = ScreenOf(camera, eye + Vec3{0, 1, 0}) - o;
  float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  return {ScreenOf(camera, {at.x, at.y, 0}), wx * c + wy * s, wy * c - wx * s};
}

int Pixels(float v) { return static_cast<int>(std::ceil(std::fabs(v))); }

}  // namespace upshot

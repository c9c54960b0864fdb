/*
 * Implements rotations as quaternions, on which the Euler conversions, products and vector
 * rotation all rest. FromEuler and ToEuler must keep the same axis order, and rotating a vector
 * assumes a unit quaternion.
 */
#include "platform/common/math.h"

#include <algorithm>

namespace upshot {

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.Normalized();
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::FromEuler(Vec3 d) {
  // Applied to a vector: z first, then x, then y.
  return AngleAxis(d.y, Vec3::Up()) * AngleAxis(d.x, Vec3::Right()) * AngleAxis(d.z, Vec3::Forward());
}

Quat Quat::FromTo(Vec3 from, Vec3 to) {
  Vec3 a = from.Normalized();
  Vec3 b = to.Normalized();
  float d = Vec3::Dot(a, b);
  if (d < -0.999999f) {
    // Opposite vectors: any perpendicular axis serves; prefer z so that plane rotations stay planar.
    Vec3 axis = Vec3::Cross(a, Vec3::Forward());
    // The cross product vanishes when `a` lies along z itself, so y is used instead.
    if (axis.Length() < 1e-6f) axis = Vec3::Cross(a, Vec3::Up());
    return AngleAxis(180, axis);
  }
  Vec3 c = Vec3::Cross(a, b);
  // (cross, 1 + dot) points along the half-angle quaternion, so normalizing suffices without
  // trigonometry: x onto y gives (0, 0, 1, 1) / sqrt(2), 90 degrees about z.
  Quat q{c.x, c.y, c.z, 1 + d};
  float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return {q.x / len, q.y / len, q.z / len, q.w / len};
}

// The right operand turns first: (a * b) * v equals a * (b * v).
Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = Vec3::Cross(u, v) * 2.0f;
  return v + t * w + Vec3::Cross(u, t);
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which must become 0.
  return r >= 360.0f ? 0.0f : r;
}

Vec3 Quat::ToEuler() const {
  // Inverse of FromEuler's y * x * z order.
  float sinX = std::clamp(2 * (w * x - y * z), -1.0f, 1.0f);
  float ex = std::asin(sinX);
  float ey, ez;
  if (std::abs(sinX) < 0.9999f) {
    ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
    ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
  } else {
    // With x near 90 or -90 degrees, y and z turn about the same line, so z is set to 0 and y
    // carries the whole turn.
    ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
    ez = 0;
  }
  return {Wrap360(ex * kRadToDeg), Wrap360(ey * kRadToDeg), Wrap360(ez * kRadToDeg)};
}

float Quat::AngleZ() const {
  Vec3 right = (*this) * Vec3::Right();
  return std::atan2(right.y, right.x) * kRadToDeg;
}

}  // namespace upshot

/*
 * Shapes draws from one seeded engine into numbers, points and rotations. All share its state, so
 * adding or reordering calls changes the results that follow.
 */
#include "platform/common/random.h"

namespace upshot {

int Random::Range(int minInclusive, int maxExclusive) {
  // A range such as (3, 4) returns 3 without advancing the engine.
  if (maxExclusive <= minInclusive + 1) return minInclusive;
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
}

float Random::Range(float min, float max) {
  if (max < min) std::swap(min, max);
  // uniform_real_distribution is half-open; nextafter makes the upper bound reachable.
  return std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.0f))(engine_);
}

Vec2 Random::InsideUnitCircle() {
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  for (;;) {
    // Points in the square's corners are redrawn, so the number of draws varies.
    Vec2 p{u(engine_), u(engine_)};
    if (p.x * p.x + p.y * p.y <= 1.0f) return p;
  }
}

Quat Random::Rotation() {
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  return Quat::FromUniform(u(engine_), u(engine_), u(engine_));
}

}  // namespace upshot

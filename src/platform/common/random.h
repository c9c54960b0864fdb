#pragma once
// The seedable random source of the game, with the four kinds of draw it uses.

#include <cstdint>
#include <random>

#include "platform/common/math.h"

namespace upshot {

class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }

  /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  /// A float in the closed range [min, max] (bounds in either order).
  float Range(float min, float max);
  /// A point inside the unit circle, uniform over its area.
  Vec2 InsideUnitCircle();
  /// A uniformly random rotation.
  Quat Rotation();

 private:
  std::mt19937_64 engine_;
};

}  // namespace upshot

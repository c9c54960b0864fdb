#pragma once
// The seedable random source of the game and every kind of draw it makes. Generator and
// distributions are our own (xoshiro256** seeded through splitmix64; Lemire's unbiased integer
// range; reals built from the generator's bits), so one seed draws the same numbers with any
// standard library and on any platform: the standard library's distributions are left to each
// library and differ between libstdc++ and libc++ (the browser build's).

#include "platform/common/math.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace upshot {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  /// Restarts the stream: the same seed always gives the same draws.
  void Seed(uint64_t seed);

  /// The next 64 raw bits.
  uint64_t Next() {
    const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
  }

  /// An integer in [0, bound), every value equally likely; 0 (and no draw) for a bound of 0 or 1.
  uint64_t Below(uint64_t bound);
  /// An integer in [minInclusive, maxExclusive); minInclusive, and no draw, when the range holds
  /// one value or none.
  int Range(int minInclusive, int maxExclusive);
  /// A float in the closed range [min, max] (bounds in either order), both ends reachable. One
  /// draw whatever the bounds; a NaN bound gives `min`.
  float Range(float min, float max);
  /// A double in [0, 1) on a grid of 2^-53.
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  /// True with the given probability (never at 0 or below, always at 1 or above).
  bool Chance(double probability) { return Unit() < probability; }
  /// A point inside the closed unit circle, uniform over its area.
  Vec2 InsideUnitCircle();
  /// A uniformly random rotation.
  Quat Rotation();

  /// A uniformly chosen element of a random-access container, or nullptr when it is empty.
  template <class Container>
  auto* Pick(Container& items) {
    return items.empty() ? nullptr : &items[static_cast<size_t>(Below(items.size()))];
  }
  /// Puts the elements of a random-access container in a uniformly random order.
  template <class Container>
  void Shuffle(Container& items) {
    using std::swap;
    for (size_t i = items.size(); i > 1; --i) swap(items[i - 1], items[static_cast<size_t>(Below(i))]);
  }

 private:
  static constexpr uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t state_[4] = {};
};

}  // namespace upshot

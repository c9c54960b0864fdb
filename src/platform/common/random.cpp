#include "platform/common/random.h"

#include <cmath>
#include <cstdint>

// Built with -ffp-contract=off (CMakeLists.txt): a multiply and add fused on one platform and
// rounded twice on another would move a drawn float by an ulp.

namespace upshot {

namespace {

/// Expands a seed into the generator's state; consecutive seeds give unrelated streams.
uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

constexpr uint64_t kTwo32 = uint64_t{1} << 32;
// Coordinates on a grid of 2^-23 in [-1, 1]: exact in a float, and their squares and sums exact
// in integers, so whether a point lies in the circle never depends on rounding.
constexpr int64_t kGrid = int64_t{1} << 23;
constexpr float kGridStep = 0x1.0p-23f;

}  // namespace

void Random::Seed(uint64_t seed) {
  // splitmix64's outputs of four distinct states are never all zero, the one state
  // xoshiro cannot leave.
  for (uint64_t& word : state_) word = SplitMix64(seed);
}

uint64_t Random::Below(uint64_t bound) {
  if (bound <= 1) return 0;
  if (bound <= kTwo32) {
    // Lemire's multiply-and-shift: the high half of a 32 x 32 product, with the few low halves
    // that would favour some values thrown back.
    uint64_t product = (Next() >> 32) * bound;
    auto low = static_cast<uint32_t>(product);
    if (low < bound) {
      const auto threshold = static_cast<uint32_t>((kTwo32 - bound) % bound);
      while (low < threshold) {
        product = (Next() >> 32) * bound;
        low = static_cast<uint32_t>(product);
      }
    }
    return product >> 32;
  }
  // Wider than 32 bits (no game range is): the smallest covering mask, values beyond thrown back.
  uint64_t mask = bound - 1;
  for (int shift = 1; shift < 64; shift <<= 1) mask |= mask >> shift;
  for (;;)
    if (const uint64_t value = Next() & mask; value < bound) return value;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive + 1LL) return minInclusive;
  const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(Below(span)));
}

float Random::Range(float min, float max) {
  // k / 2^24 for k uniform in 0..2^24 inclusive: both ends of the range can come up. The
  // arithmetic is in double, where the span of any two floats is finite.
  const double unit = static_cast<double>(Below((uint64_t{1} << 24) + 1)) * 0x1.0p-24;
  if (std::isnan(min) || std::isnan(max)) return min;
  if (max < min) std::swap(min, max);
  const double lo = min, hi = max;
  const auto value = static_cast<float>(lo + (hi - lo) * unit);
  return value < min ? min : (value > max ? max : value);
}

namespace {

/// A grid point drawn uniformly from the unit disc: the closed disc, or the open one without its
/// centre. Gives the squared radius in grid units.
int64_t GridPointInDisc(Random& random, int64_t& x, int64_t& y, bool closed) {
  for (;;) {
    x = static_cast<int64_t>(random.Below(2 * kGrid + 1)) - kGrid;
    y = static_cast<int64_t>(random.Below(2 * kGrid + 1)) - kGrid;
    const int64_t r = x * x + y * y;
    if (closed ? r <= kGrid * kGrid : r < kGrid * kGrid && r > 0) return r;
  }
}

}  // namespace

Vec2 Random::InsideUnitCircle() {
  int64_t x = 0, y = 0;
  GridPointInDisc(*this, x, y, true);
  return {static_cast<float>(x) * kGridStep, static_cast<float>(y) * kGridStep};
}

Quat Random::Rotation() {
  // Marsaglia's point on the 4-sphere from two points in the unit disc: only products, a
  // quotient and a square root, which every IEEE platform rounds alike (the sine and cosine of
  // the usual recipe are each libm's own).
  int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  const double s1 = static_cast<double>(GridPointInDisc(*this, x1, y1, false)) * 0x1.0p-46;
  const double s2 = static_cast<double>(GridPointInDisc(*this, x2, y2, false)) * 0x1.0p-46;
  const double scale = std::sqrt((1 - s1) / s2);
  constexpr double kStep = 0x1.0p-23;
  return {static_cast<float>(static_cast<double>(x1) * kStep),
          static_cast<float>(static_cast<double>(y1) * kStep),
          static_cast<float>(static_cast<double>(x2) * kStep * scale),
          static_cast<float>(static_cast<double>(y2) * kStep * scale)};
}

}  // namespace upshot

// The game's random source: every draw stays in its range and can reach both ends, ranges of one
// value take no draw, and the shapes (disc, rotation, shuffle) are uniform. That the numbers are
// the same with every standard library is checked against a committed list (tests/random).

#include "platform/common/random.h"

#include <climits>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <vector>

namespace upshot {
namespace {

TEST(Random, TheSameSeedDrawsTheSameStreamAndReseedingRestartsIt) {
  Random a(42), b(42), other(43);
  std::vector<uint64_t> first;
  for (int i = 0; i < 8; ++i) first.push_back(a.Next());
  int same = 0;
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(b.Next(), first[static_cast<size_t>(i)]);
    same += other.Next() == first[static_cast<size_t>(i)];
  }
  EXPECT_EQ(same, 0) << "a neighbouring seed must give an unrelated stream";
  a.Seed(42);
  EXPECT_EQ(a.Next(), first[0]);
}

TEST(Random, IntegerRangesStayInsideAndReachEveryValue) {
  struct Case {
    int min, maxExclusive;
  };
  for (const Case c :
       {Case{0, 2}, Case{0, 3}, Case{1, 4}, Case{-3, 3}, Case{0, 5}, Case{INT_MAX - 2, INT_MAX}}) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.maxExclusive << ")");
    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int value = random.Range(c.min, c.maxExclusive);
      ASSERT_GE(value, c.min);
      ASSERT_LT(value, c.maxExclusive);
      seen.insert(value);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.maxExclusive - c.min));
  }
  // The widest range an int allows: both halves come up, nothing overflows.
  Random random(7);
  bool negative = false, positive = false;
  for (int i = 0; i < 200; ++i) {
    const int value = random.Range(INT_MIN, INT_MAX);
    ASSERT_LT(value, INT_MAX);
    (value < 0 ? negative : positive) = true;
  }
  EXPECT_TRUE(negative && positive);
  // Bounds beyond 32 bits take the masked path: values below the bound, high ones included.
  const uint64_t wide = (uint64_t{1} << 33) + 1;
  uint64_t highest = 0;
  for (int i = 0; i < 200; ++i) {
    const uint64_t value = random.Below(wide);
    ASSERT_LT(value, wide);
    highest = std::max(highest, value);
  }
  EXPECT_GT(highest, uint64_t{1} << 32);
}

TEST(Random, RangesOfOneValueTakeNoDrawAndFloatRangesTakeOne) {
  // The level's draws must line up on every platform, so how many each call takes is fixed.
  Random random(3), twin(3);
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, 6), 5);
  EXPECT_EQ(random.Range(5, 2), 5);
  EXPECT_EQ(random.Below(0), 0u);
  EXPECT_EQ(random.Below(1), 0u);
  EXPECT_EQ(random.Next(), twin.Next());
  EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
  twin.Next();
  EXPECT_EQ(random.Next(), twin.Next());
}

TEST(Random, FloatRangesAreClosedWhateverTheOrderOfTheirBounds) {
  struct Case {
    float a, b;
  };
  const float subnormal = std::numeric_limits<float>::denorm_min() * 64;
  for (const Case c : {Case{-7.5f, 7.5f}, Case{1.5f, -1.5f}, Case{-3, 4}, Case{2, 2}, Case{0, subnormal},
                       Case{-FLT_MAX, FLT_MAX}}) {
    SCOPED_TRACE(testing::Message() << "[" << c.a << ", " << c.b << "]");
    const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    Random random(11);
    double sum = 0;
    for (int i = 0; i < 4000; ++i) {
      const float value = random.Range(c.a, c.b);
      ASSERT_TRUE(std::isfinite(value));
      ASSERT_GE(value, lo);
      ASSERT_LE(value, hi);
      sum += value;
    }
    // Spread over the whole range, not bunched at one end: the mean lies near the middle.
    EXPECT_NEAR(sum / 4000, lo / 2.0 + hi / 2.0, (hi / 2.0 - lo / 2.0) * 0.05 + 1e-45);
  }
  Random random(11);
  EXPECT_EQ(random.Range(1.0f, std::numeric_limits<float>::quiet_NaN()), 1.0f);
}

TEST(Random, ChanceMeetsItsProbability) {
  Random random(5);
  int never = 0, always = 0, third = 0;
  for (int i = 0; i < 9000; ++i) {
    never += random.Chance(0);
    always += random.Chance(1);
    third += random.Chance(1.0 / 3);
    const double unit = random.Unit();
    ASSERT_GE(unit, 0.0);
    ASSERT_LT(unit, 1.0);
  }
  EXPECT_EQ(never, 0);
  EXPECT_EQ(always, 9000);
  EXPECT_NEAR(third, 3000, 200);
}

TEST(Random, PointsInTheUnitCircleFillIt) {
  Random random(9);
  std::set<int> quadrants;
  int outer = 0;
  for (int i = 0; i < 4000; ++i) {
    const Vec2 p = random.InsideUnitCircle();
    ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
    quadrants.insert((p.x < 0 ? 1 : 0) + (p.y < 0 ? 2 : 0));
    outer += p.x * p.x + p.y * p.y > 0.81f;
  }
  EXPECT_EQ(quadrants.size(), 4u);
  EXPECT_NEAR(outer, 4000 * 0.19, 120) << "the ring beyond 0.9 holds 19% of the disc's area";
}

TEST(Random, RotationsAreUnitQuaternionsSpreadEvenly) {
  // On the 4-sphere each squared component averages a quarter; a recipe that favours an axis
  // or forgets to scale the second pair shows here.
  Random random(13);
  double squares[4] = {};
  constexpr int kDraws = 8000;
  for (int i = 0; i < kDraws; ++i) {
    const Quat q = random.Rotation();
    const double c[4] = {q.x, q.y, q.z, q.w};
    double norm = 0;
    for (int k = 0; k < 4; ++k) {
      norm += c[k] * c[k];
      squares[k] += c[k] * c[k] / kDraws;
    }
    ASSERT_NEAR(norm, 1.0, 1e-5);
  }
  for (double mean : squares) EXPECT_NEAR(mean, 0.25, 0.015);
}

TEST(Random, ShuffleGivesEveryOrderAndPickEveryElement) {
  Random random(17);
  std::map<std::vector<int>, int> orders;
  for (int i = 0; i < 1200; ++i) {
    std::vector<int> items{1, 2, 3};
    random.Shuffle(items);
    ++orders[items];
  }
  // All six, each about 200 times (a shuffle that always moves every element gives only two).
  ASSERT_EQ(orders.size(), 6u);
  for (const auto& [order, count] : orders) EXPECT_NEAR(count, 200, 60);

  std::vector<int> none;
  EXPECT_EQ(random.Pick(none), nullptr);
  std::vector<int> empty;
  random.Shuffle(empty);  // nothing to do, nothing out of range
  const std::vector<int> three{10, 20, 30};
  std::set<int> picked;
  for (int i = 0; i < 100; ++i) picked.insert(*random.Pick(three));
  EXPECT_EQ(picked, (std::set<int>{10, 20, 30}));
}

}  // namespace
}  // namespace upshot

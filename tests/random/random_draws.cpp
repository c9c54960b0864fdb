// Prints the first draws of every kind the game's random source makes, for a few seeds, with
// floats as their bit patterns, so that two builds can be compared exactly. The committed list
// beside it is this program's output; after a meant change of the generator or a distribution,
// write it again with `random_draws > tests/random/draws.txt` (and say why in the commit).

#include "platform/common/random.h"

#include <climits>

#include <array>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using upshot::Random;

unsigned long long Bits(float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

unsigned long long Bits(double value) {
  unsigned long long bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

void Draws(uint64_t seed) {
  Random random(seed);
  const auto line = [seed](const char* kind) {
    std::printf("seed %llu %s:", static_cast<unsigned long long>(seed), kind);
  };
  line("next");
  for (int i = 0; i < 4; ++i) std::printf(" %016llx", static_cast<unsigned long long>(random.Next()));
  std::printf("\n");
  for (const uint64_t bound : {uint64_t{1}, uint64_t{2}, uint64_t{3}, uint64_t{10}, uint64_t{1} << 32,
                               (uint64_t{1} << 32) + 1, (uint64_t{1} << 63) + 5}) {
    line("below");
    std::printf(" %llu ->", static_cast<unsigned long long>(bound));
    for (int i = 0; i < 3; ++i) std::printf(" %llu", static_cast<unsigned long long>(random.Below(bound)));
    std::printf("\n");
  }
  const std::array<std::array<int, 2>, 6> ints{{{0, 5}, {1, 4}, {-3, 3}, {0, 2}, {5, 5}, {INT_MIN, INT_MAX}}};
  for (const auto& [lo, hi] : ints) {
    line("range");
    std::printf(" [%d, %d) ->", lo, hi);
    for (int i = 0; i < 3; ++i) std::printf(" %d", random.Range(lo, hi));
    std::printf("\n");
  }
  const std::array<std::array<float, 2>, 6> floats{
      {{-7.5f, 7.5f}, {0, 1}, {1.5f, -1.5f}, {-3, 4}, {2, 2}, {-FLT_MAX, FLT_MAX}}};
  for (const auto& [lo, hi] : floats) {
    line("range");
    std::printf(" [%g, %g] ->", static_cast<double>(lo), static_cast<double>(hi));
    for (int i = 0; i < 3; ++i) std::printf(" %08llx", Bits(random.Range(lo, hi)));
    std::printf("\n");
  }
  line("unit");
  for (int i = 0; i < 3; ++i) std::printf(" %016llx", Bits(random.Unit()));
  std::printf("\n");
  line("chance 0.3");
  std::printf(" ");
  for (int i = 0; i < 16; ++i) std::printf("%d", random.Chance(0.3) ? 1 : 0);
  std::printf("\n");
  line("circle");
  for (int i = 0; i < 3; ++i) {
    const upshot::Vec2 p = random.InsideUnitCircle();
    std::printf(" (%08llx %08llx)", Bits(p.x), Bits(p.y));
  }
  std::printf("\n");
  line("rotation");
  for (int i = 0; i < 2; ++i) {
    const upshot::Quat q = random.Rotation();
    std::printf(" (%08llx %08llx %08llx %08llx)", Bits(q.x), Bits(q.y), Bits(q.z), Bits(q.w));
  }
  std::printf("\n");
  std::vector<int> deck{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  random.Shuffle(deck);
  line("shuffle");
  for (int card : deck) std::printf(" %d", card);
  std::printf("\n");
  const std::vector<int> three{10, 20, 30};
  line("pick");
  for (int i = 0; i < 4; ++i) std::printf(" %d", *random.Pick(three));
  std::printf("\n");
}

}  // namespace

int main() {
  for (const uint64_t seed : {uint64_t{0}, uint64_t{1}, uint64_t{7}, UINT64_MAX}) Draws(seed);
  return 0;
}

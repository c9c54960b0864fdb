#pragma once
// The layout of one level at one seed, boiled down to a digest that every platform must print
// alike: the desktop's tests pin it, and the browser build prints it for the same flags.

#include <cstdint>
#include <string>

namespace upshot {

struct Options;

struct LayoutDigest {
  uint64_t fnv1a = 0;  ///< over every placed object's template name and position
  int objects = 0;     ///< how many the level placed, opening gold row and enemies included
  std::string error;   ///< why no level was laid out; empty on success
};

/// Lays out every row of `level` in the "Main" scene, headless, on services of its own (an
/// in-memory store, fixed clocks: nothing of the player's is read or written), with the random
/// numbers seeded by `seed` as a run with `--seed` is. The first batch comes on the scene's
/// first frame as in play; the others follow at once, as the split lines would bring them.
LayoutDigest DigestLevelLayout(uint64_t seed, int level);

/// --layout-digest: prints the one line of DigestLevelLayout and gives the exit code (0, or 1
/// with the reason on stderr).
int PrintLayoutDigest(const Options& options);

}  // namespace upshot

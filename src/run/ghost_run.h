#pragma once
// A ghost: the path one finishing run's character took, sampled on game time, so that it draws
// the same on every platform whatever the physics does there. Kept as a small binary form
// (the store holds it as base64 text, a shared file as it is, a link's fragment as base64url):
// a header saying what it was played on, the samples as zigzag varints of their second
// differences in hundredths of a unit (a flight under gravity is almost all zeros), deflated,
// and a CRC-32 over the whole, so that a damaged copy is refused rather than drawn wrong.

#include "platform/common/math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace upshot {

/// What a ghost was played on, and what the player is about to play.
struct GhostTarget {
  enum class Kind : uint8_t { Level = 0, Daily = 1 };
  Kind kind = Kind::Level;
  int level = 1;         ///< the level number, for a level
  uint64_t daySeed = 0;  ///< the layout's seed, for a day's climb
  /// The same play: the same level number, or the same day's seed (the other field is not read).
  bool operator==(const GhostTarget& other) const {
    if (kind != other.kind) return false;
    return kind == Kind::Level ? level == other.level : daySeed == other.daySeed;
  }
};

struct GhostRun {
  GhostTarget target;
  int sampleMicros = 20000;  ///< game time between samples, microseconds
  int centiseconds = 0;      ///< the run's time to the finish
  std::vector<Vec2> positions;

  /// The longest run a ghost keeps: 15 minutes at 50 samples a second.
  static constexpr size_t kMaxSamples = 45000;
  /// Where the ghost stands `seconds` into its run (between two samples, on the line joining
  /// them); its last place after the end, the origin for an empty ghost.
  Vec2 At(float seconds) const;
  /// Game time the samples cover.
  float Duration() const;
};

/// Why a ghost is not taken.
enum class GhostProblem {
  None,
  NotAGhost,   ///< the bytes are something else (a picture, a script, nothing)
  Newer,       ///< written by a later version of the game, whose form this one cannot read
  Damaged,     ///< cut short, changed, or its samples do not add up
  OtherLevel,  ///< another level's ghost
  OtherDay,    ///< another day's climb
  OtherKind,   ///< a level's ghost for a day's climb, or the other way round
};

struct GhostRead {
  std::optional<GhostRun> run;
  GhostProblem problem = GhostProblem::None;
  std::string message;  ///< what the player is told; empty when taken
};

namespace ghost_form {

/// The binary form of `run` (at most kMaxSamples samples are kept).
std::string Encode(const GhostRun& run);
/// `bytes` read back; the problem and its message when they are not a whole ghost.
GhostRead Decode(std::string_view bytes);
/// As Decode, then refused when it was not played on `expected`.
GhostRead DecodeFor(std::string_view bytes, const GhostTarget& expected);
/// The message of a problem, naming the levels where that helps.
std::string Message(GhostProblem problem, const GhostRun* found, const GhostTarget* expected);

/// The store's text form (base64), and back ("" or anything else gives a Damaged read).
std::string ToText(const GhostRun& run);
GhostRead FromText(std::string_view text);

}  // namespace ghost_form
}  // namespace upshot

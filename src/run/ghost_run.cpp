/*
 * Turns a recorded path into a compact checked byte string and back, and gives the position at a
 * given time along it. Encode rounds the positions to whole steps, writes how much the movement
 * changes from sample to sample, deflates that and puts it between a fixed header and a checksum.
 * Decode undoes this and checks each stage before it relies on the next, while DecodeFor also
 * demands a matching target. Refusals carry a problem and its message instead of a run. ToText and
 * FromText wrap the same bytes in base64.
 */
#include "run/ghost_run.h"

#include "platform/common/byte_codec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace upshot {

Vec2 GhostRun::At(float seconds) const {
  if (positions.empty()) return {};
  const float step = static_cast<float>(sampleMicros) * 1e-6f;
  // Written as a negation so that a NaN time also ends here.
  if (!(seconds > 0) || step <= 0) return positions.front();
  const float at = seconds / step;
  // The limit is applied before the cast, because converting a float too large for size_t is
  // undefined.
  const size_t i = static_cast<size_t>(std::min(at, static_cast<float>(positions.size() - 1)));
  if (i + 1 >= positions.size()) return positions.back();
  const float f = at - static_cast<float>(i);
  const Vec2 a = positions[i], b = positions[i + 1];
  return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

// There is one gap fewer than there are samples: 51 samples at 20000 microseconds last 1 s.
float GhostRun::Duration() const {
  return positions.empty()
             ? 0
             : static_cast<float>(positions.size() - 1) * static_cast<float>(sampleMicros) * 1e-6f;
}

namespace ghost_form {
namespace {

constexpr char kMagic[8] = {'U', 'P', 'S', 'H', 'O', 'T', 'G', 'H'};
constexpr uint8_t kVersion = 1;
// magic, version, kind, level, seed, sample spacing, time, samples, packed size
constexpr size_t kHeader = 8 + 1 + 1 + 4 + 8 + 4 + 4 + 4 + 4;
// Coordinates are multiplied by this when written and divided by it when read, so 1.234 is kept as
// 123 and comes back as 1.23.
constexpr float kUnitsPerStep = 100;  // samples kept to a hundredth of a unit

// Lowest byte first whatever the machine's own order, to match GetLE.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}
void PutU64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}
// The caller must have checked that `at + bytes` lies within the input. The cast to uint8_t keeps
// a byte of 0x80 or more from being sign-extended over the higher ones.
uint64_t GetLE(std::string_view in, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(in[at + i])) << (8 * i);
  return v;
}

// The sign moves to the lowest bit (0, -1, 1, -2 become 0, 1, 2, 3), so small values of either
// sign stay short: -64 to 63 take one byte. Seven bits go into each byte, low ones first, with the
// top bit meaning more follow: 300 becomes 600, written as 0xD8 0x04.
void PutVarint(std::string& out, int64_t signedValue) {
  uint64_t v = (static_cast<uint64_t>(signedValue) << 1) ^ static_cast<uint64_t>(signedValue >> 63);
  while (v >= 0x80) {
    out += static_cast<char>((v & 0x7f) | 0x80);
    v >>= 7;
  }
  out += static_cast<char>(v);
}
// Moves `at` past what it reads and sets `value` only on success. It fails when the input ends
// inside a number or a tenth byte still asks for another.
bool GetVarint(std::string_view in, size_t& at, int64_t& value) {
  uint64_t v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (at >= in.size()) return false;
    const auto byte = static_cast<uint8_t>(in[at++]);
    v |= static_cast<uint64_t>(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) {
      value = static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
      return true;
    }
  }
  return false;
}

// NaN and infinities become 0; finite values stop at ten million units either way.
int64_t Quantize(float v) {
  // A position no level reaches (or not a number) is held at the edge rather than wrapped.
  const double q = std::isfinite(v) ? std::round(static_cast<double>(v) * kUnitsPerStep) : 0.0;
  return static_cast<int64_t>(std::clamp(q, -1e9, 1e9));
}

GhostRead Refused(GhostProblem problem, const GhostRun* found = nullptr,
                  const GhostTarget* expected = nullptr) {
  GhostRead read;
  read.problem = problem;
  read.message = Message(problem, found, expected);
  return read;
}

}  // namespace

std::string Encode(const GhostRun& run) {
  const size_t count = std::min(run.positions.size(), GhostRun::kMaxSamples);
  std::string body;
  body.reserve(count * 2 + 16);
  // The p pair is the previous position and the d pair the previous movement, all in whole steps.
  // At steady speed the differences are zero, which packs well: x of 0, 10, 20, 30 is written as
  // 0, 10, 0, 0. Since the rounded values are what is subtracted, rounding errors don't add up
  // along the path.
  int64_t px = 0, py = 0, dx = 0, dy = 0;
  for (size_t i = 0; i < count; ++i) {
    const int64_t x = Quantize(run.positions[i].x), y = Quantize(run.positions[i].y);
    const int64_t nx = x - px, ny = y - py;
    PutVarint(body, nx - dx);
    PutVarint(body, ny - dy);
    dx = nx;
    dy = ny;
    px = x;
    py = y;
  }
  const std::string packed = byte_codec::Deflate(body);
  std::string out(kMagic, sizeof kMagic);
  out += static_cast<char>(kVersion);
  out += static_cast<char>(run.target.kind);
  PutU32(out, static_cast<uint32_t>(std::max(run.target.level, 0)));
  PutU64(out, run.target.daySeed);
  // At least 1, because Decode refuses a spacing of 0.
  PutU32(out, static_cast<uint32_t>(std::max(run.sampleMicros, 1)));
  PutU32(out, static_cast<uint32_t>(std::max(run.centiseconds, 0)));
  PutU32(out, static_cast<uint32_t>(count));
  PutU32(out, static_cast<uint32_t>(packed.size()));
  out += packed;
  // The checksum is computed before its own bytes are appended, so it covers everything ahead of
  // it.
  PutU32(out, byte_codec::Crc32(out));
  return out;
}

GhostRead Decode(std::string_view bytes) {
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return Refused(GhostProblem::NotAGhost);
  if (bytes.size() < sizeof kMagic + 1) return Refused(GhostProblem::Damaged);
  // Checked ahead of the length and the checksum, so that a newer format, which may be laid out
  // differently, is reported as newer and not as damaged.
  if (static_cast<uint8_t>(bytes[8]) > kVersion) return Refused(GhostProblem::Newer);
  if (bytes.size() < kHeader + 4) return Refused(GhostProblem::Damaged);
  const std::string_view signedPart = bytes.substr(0, bytes.size() - 4);
  if (GetLE(bytes, bytes.size() - 4, 4) != byte_codec::Crc32(signedPart))
    return Refused(GhostProblem::Damaged);
  GhostRun run;
  const auto kind = static_cast<uint8_t>(bytes[9]);
  if (kind > 1) return Refused(GhostProblem::Damaged);
  run.target.kind = static_cast<GhostTarget::Kind>(kind);
  // The fields sit at fixed offsets in the order Encode writes them: version 8, kind 9, level 10,
  // seed 14, spacing 22, time 26, count 30, packed size 34, and the packed samples from 38.
  // Changing one means changing Encode, kHeader and these together.
  run.target.level = static_cast<int>(std::min<uint64_t>(GetLE(bytes, 10, 4), INT32_MAX));
  run.target.daySeed = GetLE(bytes, 14, 8);
  const uint64_t micros = GetLE(bytes, 22, 4), centis = GetLE(bytes, 26, 4);
  const uint64_t count = GetLE(bytes, 30, 4), packedSize = GetLE(bytes, 34, 4);
  // The count is limited here because it sets the inflate limit and the reservation below. The
  // packed size must match exactly, so nothing can sit between the samples and the checksum.
  if (micros == 0 || micros > 1'000'000 || centis > INT32_MAX || count > GhostRun::kMaxSamples ||
      packedSize != signedPart.size() - kHeader)
    return Refused(GhostProblem::Damaged);
  run.sampleMicros = static_cast<int>(micros);
  run.centiseconds = static_cast<int>(centis);
  // Two varints of at most ten bytes a sample: more than that was never written.
  const std::optional<std::string> body = byte_codec::Inflate(signedPart.substr(kHeader), count * 20 + 16);
  if (!body) return Refused(GhostProblem::Damaged);
  run.positions.reserve(count);
  size_t at = 0;
  int64_t x = 0, y = 0, dx = 0, dy = 0;
  for (uint64_t i = 0; i < count; ++i) {
    int64_t ddx = 0, ddy = 0;
    if (!GetVarint(*body, at, ddx) || !GetVarint(*body, at, ddy)) return Refused(GhostProblem::Damaged);
    dx += ddx;
    dy += ddy;
    x += dx;
    y += dy;
    if (std::abs(x) > 2'000'000'000 || std::abs(y) > 2'000'000'000) return Refused(GhostProblem::Damaged);
    run.positions.push_back({static_cast<float>(x) / kUnitsPerStep, static_cast<float>(y) / kUnitsPerStep});
  }
  // Bytes left over mean that the count and the samples disagree.
  if (at != body->size()) return Refused(GhostProblem::Damaged);
  GhostRead read;
  read.run = std::move(run);
  return read;
}

// The kind is compared first, since the level matters only to a level ghost and the seed only to a
// daily one. A refusal from Decode is passed on as it is.
GhostRead DecodeFor(std::string_view bytes, const GhostTarget& expected) {
  GhostRead read = Decode(bytes);
  if (!read.run) return read;
  const GhostTarget& found = read.run->target;
  GhostProblem problem = GhostProblem::None;
  if (found.kind != expected.kind)
    problem = GhostProblem::OtherKind;
  else if (found.kind == GhostTarget::Kind::Level && found.level != expected.level)
    problem = GhostProblem::OtherLevel;
  else if (found.kind == GhostTarget::Kind::Daily && found.daySeed != expected.daySeed)
    problem = GhostProblem::OtherDay;
  if (problem == GhostProblem::None) return read;
  // Message copies what it needs into its text while `read` is still alive, so no pointer to the
  // refused run is kept.
  GhostRead refused = Refused(problem, &*read.run, &expected);
  return refused;
}

// `found` and `expected` may be null; a level mismatch then gets the wording without numbers.
std::string Message(GhostProblem problem, const GhostRun* found, const GhostTarget* expected) {
  switch (problem) {
    case GhostProblem::None:
      return "";
    case GhostProblem::NotAGhost:
      return "not a ghost file";
    case GhostProblem::Newer:
      return "a ghost from a newer version of the game; update the game to race it";
    case GhostProblem::Damaged:
      return "the ghost is damaged (cut short or changed) and cannot be raced";
    case GhostProblem::OtherLevel:
      if (found && expected)
        return "this ghost raced level " + std::to_string(found->target.level) + ", and you are on level " +
               std::to_string(expected->level);
      return "this ghost raced another level";
    case GhostProblem::OtherDay:
      return "this ghost raced another day's climb";
    case GhostProblem::OtherKind:
      if (found && found->target.kind == GhostTarget::Kind::Daily)
        return "this ghost raced a daily climb, not a level";
      return "this ghost raced a level, not the daily climb";
  }
  return "";
}

std::string ToText(const GhostRun& run) { return byte_codec::ToBase64(Encode(run)); }

GhostRead FromText(std::string_view text) {
  const std::optional<std::string> bytes = byte_codec::FromBase64(text);
  // Empty bytes are caught here, as Decode would call them not a ghost.
  if (!bytes || bytes->empty()) return Refused(GhostProblem::Damaged);
  return Decode(*bytes);
}

}  // namespace ghost_form
}  // namespace upshot

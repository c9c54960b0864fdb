#pragma once
// Where a picture's pixels show: its rows in a few bands, each with the one or two runs of
// columns that hold a pixel not fully transparent. A large sprite with much clear space (a
// vignette's middle, a disc's corners, the sky above a wave) is drawn as the quads of those runs
// only, so the GPU fills no pixel that would blend to nothing.

#include <cstdint>
#include <span>
#include <vector>

struct SDL_Surface;

namespace upshot {

/// Columns [u0, u1) of a picture, as fractions of its width.
struct AlphaRun {
  float u0 = 0, u1 = 1;

  bool operator==(const AlphaRun&) const = default;
};

/// Rows [v0, v1) of a picture, as fractions of its height from the top (SDL's v), and the runs
/// of columns that show in them, left to right.
struct AlphaBand {
  float v0 = 0, v1 = 1;
  uint8_t runs = 1;
  AlphaRun run[2];

  bool operator==(const AlphaBand&) const = default;
};

struct AlphaShape {
  /// Bands a picture's rows are cut into (fewer when neighbours match and merge).
  static constexpr int kRows = 16;
  /// A picture that would save less than this share of its box is drawn whole.
  static constexpr float kLeastSaving = 0.1f;

  /// The bands that show, top to bottom (none for a picture fully clear); unused when whole.
  std::vector<AlphaBand> bands;
  /// The share of the picture's box the bands cover (1 when whole).
  float area = 1;
  bool whole = true;
  /// The longest run of rows [opaqueV0, opaqueV1) (fractions from the top) in which every
  /// pixel is fully opaque, all the way across (the rock under a grassy edge), less the row
  /// at an end inside the picture that a filtered sample blends with the next; empty when none.
  float opaqueV0 = 0, opaqueV1 = 0;

  bool Whole() const { return whole; }
};

/// The shape of a 32-bit picture uploaded as `parts` (several parts lie stacked when `tall`,
/// else side by side, each `across` px thick; one part is the whole picture). Each run reaches
/// a texel beyond the pixels it holds, and each band's columns are those of its neighbours'
/// touching rows too, so that a filtered sample just outside it blends nothing but clear texels.
/// A picture without an alpha channel, or one of an unknown layout, is whole (and has no
/// opaque rows: an opaque picture is known as such without them).
AlphaShape ShapeOf(std::span<SDL_Surface* const> parts, bool tall, int across);

}  // namespace upshot

#include "platform/render/alpha_shape.h"

#include <SDL.h>

#include <algorithm>
#include <limits>

namespace upshot {
namespace {

/// A gap narrower than this many texels (or this share of the width) is not worth a second run.
constexpr int kLeastGapTexels = 4;
constexpr float kLeastGapShare = 0.08f;

/// What one row of the picture holds: its first and last showing columns (-1 when none) and
/// its widest clear gap between them, [gapFrom, gapTo).
struct RowSpan {
  int first = -1, last = -1;
  int gapFrom = 0, gapTo = 0;
  bool opaque = true;  ///< every pixel fully opaque
};

/// Feeds a row's pixels left to right, a part at a time. Tight loops over runs of showing and
/// of clear pixels: a scene's textures are read once each as they are uploaded.
class RowScan {
 public:
  void Feed(const Uint32* pixels, int count, Uint32 alphaMask) {
    if (span_.opaque) {
      int i = 0;
      while (i < count && (pixels[i] & alphaMask) == alphaMask) ++i;
      if (i < count) span_.opaque = false;
    }
    int i = 0;
    while (i < count) {
      while (i < count && (pixels[i] & alphaMask) == 0) ++i;
      if (i == count) break;  // clear to the end of the part: a gap only if more shows later
      const int x = x_ + i;
      if (span_.first < 0) {
        span_.first = x;
      } else if (x - span_.last - 1 > span_.gapTo - span_.gapFrom) {
        span_.gapFrom = span_.last + 1;
        span_.gapTo = x;
      }
      while (i < count && (pixels[i] & alphaMask) != 0) ++i;
      span_.last = x_ + i - 1;
    }
    x_ += count;
  }
  RowSpan Span() const { return span_; }

 private:
  RowSpan span_;
  int x_ = 0;
};

const Uint32* RowOf(const SDL_Surface& s, int y) {
  return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
}

/// Every row's span, or an empty list when the layout is not one this reads.
std::vector<RowSpan> RowSpans(std::span<SDL_Surface* const> parts, bool tall, int* width) {
  std::vector<RowSpan> rows;
  const SDL_Surface* first = parts.front();
  for (const SDL_Surface* part : parts)
    if (!part || !part->pixels || part->format->BytesPerPixel != 4 ||
        part->format->Amask != first->format->Amask || (tall ? part->w != first->w : part->h != first->h))
      return {};
  const Uint32 alpha = first->format->Amask;
  if (tall || parts.size() == 1) {
    *width = first->w;
    for (const SDL_Surface* part : parts)
      for (int y = 0; y < part->h; ++y) {
        RowScan scan;
        scan.Feed(RowOf(*part, y), part->w, alpha);
        rows.push_back(scan.Span());
      }
    return rows;
  }
  *width = 0;
  for (const SDL_Surface* part : parts) *width += part->w;
  for (int y = 0; y < first->h; ++y) {
    RowScan scan;
    for (const SDL_Surface* part : parts) scan.Feed(RowOf(*part, y), part->w, alpha);
    rows.push_back(scan.Span());
  }
  return rows;
}

}  // namespace

AlphaShape ShapeOf(std::span<SDL_Surface* const> parts, bool tall, int across) {
  (void)across;  // each part's own size says where it lies
  AlphaShape shape;
  if (parts.empty() || !parts.front() || parts.front()->format->Amask == 0) return shape;
  int width = 0;
  const std::vector<RowSpan> rows = RowSpans(parts, tall, &width);
  const int height = static_cast<int>(rows.size());
  if (width <= 0 || height <= 0) return shape;

  // The longest run of opaque rows.
  int opaqueFrom = 0, opaqueTo = 0;
  for (int y = 0, from = 0; y <= height; ++y) {
    if (y < height && rows[static_cast<size_t>(y)].opaque) continue;
    if (y - from > opaqueTo - opaqueFrom) opaqueFrom = from, opaqueTo = y;
    from = y + 1;
  }
  // A filtered sample in the run's last row reads the row beyond it, which lets something
  // through: that row is not covered (the picture's own edge rows read only themselves).
  if (opaqueFrom > 0) ++opaqueFrom;
  if (opaqueTo < height) --opaqueTo;
  if (opaqueTo > opaqueFrom) {
    shape.opaqueV0 = static_cast<float>(opaqueFrom) / static_cast<float>(height);
    shape.opaqueV1 = static_cast<float>(opaqueTo) / static_cast<float>(height);
  }

  std::vector<AlphaBand> bands;
  double covered = 0;
  const int cut = std::max(1, (height + AlphaShape::kRows - 1) / AlphaShape::kRows);
  for (int r0 = 0; r0 < height; r0 += cut) {
    const int r1 = std::min(height, r0 + cut);
    // The band's own rows and the touching row on either side: a filtered sample at its edge
    // reads those too.
    int left = std::numeric_limits<int>::max(), right = -1, top = -1, bottom = -1;
    int gapFrom = 0, gapTo = std::numeric_limits<int>::max();
    for (int y = std::max(0, r0 - 1); y < std::min(height, r1 + 1); ++y) {
      const RowSpan& row = rows[static_cast<size_t>(y)];
      if (row.first < 0) continue;
      left = std::min(left, row.first);
      right = std::max(right, row.last);
      gapFrom = std::max(gapFrom, row.gapFrom);
      gapTo = std::min(gapTo, row.gapTo);
      if (top < 0) top = y;
      bottom = y;
    }
    if (right < 0) continue;  // nothing shows here
    AlphaBand band;
    const int v0 = std::max(r0, top - 1), v1 = std::min(r1, bottom + 2);
    if (v1 <= v0) continue;
    const int u0 = std::max(0, left - 1), u1 = std::min(width, right + 2);
    const int g0 = gapFrom + 1, g1 = gapTo - 1;  // a texel of margin inside the gap as well
    const bool gap = g1 - g0 >= std::max(kLeastGapTexels, static_cast<int>(kLeastGapShare * width));
    const float w = static_cast<float>(width);
    band.v0 = static_cast<float>(v0) / static_cast<float>(height);
    band.v1 = static_cast<float>(v1) / static_cast<float>(height);
    band.runs = gap ? 2 : 1;
    band.run[0] = {static_cast<float>(u0) / w, static_cast<float>(gap ? g0 : u1) / w};
    if (gap) band.run[1] = {static_cast<float>(g1) / w, static_cast<float>(u1) / w};
    covered += static_cast<double>(v1 - v0) * ((gap ? g0 - u0 + u1 - g1 : u1 - u0));
    // A band that goes on from the last one with the same columns joins it.
    if (!bands.empty()) {
      AlphaBand& last = bands.back();
      AlphaBand joined = band;
      joined.v0 = last.v0;
      joined.v1 = last.v1;
      if (last.v1 == band.v0 && joined == last) {
        last.v1 = band.v1;
        continue;
      }
    }
    bands.push_back(band);
  }
  const float area = static_cast<float>(covered / (static_cast<double>(width) * height));
  if (area > 1 - AlphaShape::kLeastSaving) return shape;  // whole, its opaque rows known
  shape.bands = std::move(bands);
  shape.area = area;
  shape.whole = false;
  return shape;
}

}  // namespace upshot

#pragma once
// Reading and rasterizing the SVG pictures of sprites, on any thread, and a batch of
// rasterizations shared out over a few threads. A large picture is cut along its longer side
// into bands rasterized side by side and put back together, so that one big texture does not
// hold up the whole batch.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

struct SDL_Surface;

namespace upshot {

/// Reads an SVG file; false when it cannot be read or is no SVG.
bool ReadSvg(const std::filesystem::path& file, std::string* text);
/// The picture's width over its height from its root's size (or view box); 0 without either.
float SvgAspect(const std::string& svg);
/// Whether the picture is one rectangle of one opaque fill covering the whole of it: drawn at
/// any size it is the same colour everywhere, so the smallest texture stretched shows it.
bool IsOnePlainRectangle(const std::string& svg);
/// Whether the picture is a single circle, ellipse or rectangle of one opaque fill: its only
/// detail is its outline, which a texture drawn up to twice its size keeps within a pixel or two.
bool IsOnePlainShape(const std::string& svg);
/// Whether the picture is one rectangle over the whole of it filled with a gradient (a
/// vignette): it has no edge inside, so a small texture stretched shows it as well as a large.
bool IsOneGradientCover(const std::string& svg);
/// The picture rasterized with its longer side `side` px (its shape kept); nullptr on failure.
SDL_Surface* RasterizeSvg(const std::string& svg, int side);
/// Bands of one picture, in order along its longer side and `across` px each along it (more
/// of a band is left out), copied into one new surface (the bands are left as they are);
/// nullptr when that surface cannot be made.
SDL_Surface* JoinBands(std::span<SDL_Surface* const> bands, bool tall, int across);

class RasterBatch {
 public:
  /// Pictures with a longer side of at least this many pixels are rasterized in bands.
  static constexpr int kBandFrom = 1024;
  static constexpr int kBands = 4;

  RasterBatch() = default;
  ~RasterBatch();
  RasterBatch(const RasterBatch&) = delete;
  RasterBatch& operator=(const RasterBatch&) = delete;

  /// A finished picture, on the thread that called Run: its index, its bands in order along
  /// its longer side (one surface for a picture not cut; none where it failed), whether they
  /// are cut across its height and how many pixels of it each band covers. The bands are
  /// freed once it returns.
  using Ready = std::function<void(size_t index, std::span<SDL_Surface* const> bands, bool tall, int across)>;

  /// Queues `svg` (which must outlive Run) at `side` px; returns its index.
  size_t Add(const std::string& svg, int side);
  /// Rasterizes everything queued on `threads` threads (the calling one included), handing
  /// each picture to `ready` as soon as its last band is done, so that only the pictures in
  /// progress are held in memory.
  void Run(size_t threads, const Ready& ready);
  /// As Run, keeping each picture joined into one surface for Take.
  void Run(size_t threads);
  /// The surface of a queued picture after Run(threads), now the caller's; nullptr where it
  /// failed.
  SDL_Surface* Take(size_t index);

 private:
  struct Piece {
    size_t picture;
    int band;  ///< -1 for the whole picture
    std::string text;  ///< a band's own SVG
    SDL_Surface* surface = nullptr;
  };
  struct Picture {
    const std::string* svg;
    int side;
    bool tall = true;  ///< cut across its height (else across its width)
    std::vector<size_t> pieces;
    SDL_Surface* surface = nullptr;
  };

  void Cut(Picture& picture, size_t index);
  /// Whether the bands of a cut picture all came out and fit together.
  bool BandsFit(const Picture& picture) const;
  /// Hands a finished picture to `ready` and frees its surfaces.
  void Deliver(size_t index, const Ready& ready);

  std::vector<Picture> pictures_;
  std::vector<Piece> pieces_;
};

}  // namespace upshot

/*
 * Turns SVG text into SDL surfaces, one at a time or as a batch shared among threads, and tells
 * simple kinds of picture apart by searching their text. In a batch, large pictures are cut into
 * bands by rewriting the root tag, so that several threads can work on one picture. The thread
 * that calls Run rasterizes along with its helpers, and it alone hands finished pictures to the
 * callback. Add every picture first, Run once, then Take the results.
 */
#include "platform/render/svg_raster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <regex>
#include <thread>

namespace upshot {
namespace {

/// The value of attribute `name` in an element's tag; empty when it has none.
std::string Attribute(const std::string& tag, const char* name) {
  const size_t length = std::strlen(name);
  for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
    // A match inside a longer name is passed over: in `stroke-width="2" width="64"` the first
    // `width` follows a hyphen, so the search goes on and returns 64.
    if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
    size_t p = at + length;
    while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
    if (p >= tag.size() || tag[p] != '=') continue;
    ++p;
    while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
    if (p >= tag.size() || tag[p] != '"') continue;
    const size_t end = tag.find('"', p + 1);
    if (end == std::string::npos) return {};
    return tag.substr(p + 1, end - p - 1);
  }
  return {};
}

/// A length in user units or pixels; 0 for anything else (a percentage, another unit).
float Length(const std::string& value) {
  char* end = nullptr;
  const float v = std::strtof(value.c_str(), &end);
  const std::string unit = end ? std::string(end) : std::string();
  // The text after the number decides: "64" and "64px" give 64, while "50%", "4mm" and "-3" give
  // 0.
  return (unit.empty() || unit == "px") && v > 0 ? v : 0;
}

/// The root element: where its tag is, its size and its view box.
struct Root {
  size_t start = 0, end = 0;  ///< the tag from "<svg" up to (not with) its '>'
  float width = 0, height = 0;
  float box[4] = {0, 0, 0, 0};
};

bool FindRoot(const std::string& svg, Root* root) {
  root->start = svg.find("<svg");
  if (root->start == std::string::npos) return false;
  root->end = svg.find('>', root->start);
  if (root->end == std::string::npos) return false;
  const std::string tag = svg.substr(root->start, root->end - root->start);
  root->width = Length(Attribute(tag, "width"));
  root->height = Length(Attribute(tag, "height"));
  const std::string box = Attribute(tag, "viewBox");
  float* b = root->box;
  if (box.empty()) {
    b[2] = root->width;
    b[3] = root->height;
  } else if (std::sscanf(box.c_str(), "%f %f %f %f", &b[0], &b[1], &b[2], &b[3]) != 4) {
    return false;
  }
  return root->width > 0 && root->height > 0 && b[2] > 0 && b[3] > 0;
}

/// Band `k` of `n` of the picture, cut across its height (`tall`) or its width: the same
/// picture with a root that shows only that band. Empty when the picture cannot be cut (sizes
/// in percentages would change with the root's).
std::string Band(const std::string& svg, bool tall, int k, int n) {
  Root root;
  if (svg.find('%') != std::string::npos || !FindRoot(svg, &root)) return {};
  std::string tag = svg.substr(root.start, root.end - root.start);
  static const std::regex kSize(R"re(\s(width|height|viewBox)\s*=\s*"[^"]*")re");
  tag = std::regex_replace(tag, kSize, "");
  // A self-closing root ends in a slash, and attributes appended after it would be malformed.
  if (!tag.empty() && tag.back() == '/') return {};
  float w = root.width, h = root.height, bx = root.box[0], by = root.box[1], bw = root.box[2], bh = root.box[3];
  if (tall) {
    // The box shrinks and moves in step with the size, which keeps the scale. For a 64 x 64
    // picture with box 0 0 64 64, band 1 of 4 has height 16 and box 0 16 64 16. The height is
    // divided first because the offset counts in bands.
    h /= static_cast<float>(n);
    bh /= static_cast<float>(n);
    by += bh * static_cast<float>(k);
  } else {
    w /= static_cast<float>(n);
    bw /= static_cast<float>(n);
    bx += bw * static_cast<float>(k);
  }
  char size[160];
  std::snprintf(size, sizeof size, " width=\"%.9g\" height=\"%.9g\" viewBox=\"%.9g %.9g %.9g %.9g\"", w, h, bx,
                by, bw, bh);
  return svg.substr(0, root.start) + tag + size + svg.substr(root.end);
}

SDL_Surface* RasterizeSized(const std::string& svg, int width, int height) {
  // The stream reads straight from the string without a copy. The loader leaves it open, so it is
  // closed here whether or not loading worked.
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) return nullptr;
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  return surface;
}

}  // namespace

bool ReadSvg(const std::filesystem::path& file, std::string* text) {
  std::ifstream in(file, std::ios::binary);
  text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // SDL_image leaks a little on text that is no SVG at all; such a file is refused here.
  if (!in.good() && !in.eof()) return false;
  return text->find("<svg") != std::string::npos;
}

// Taken from the root's width and height, not its view box: 64 x 128 gives 0.5. 0 means that the
// root is unusable.
float SvgAspect(const std::string& svg) {
  Root root;
  return FindRoot(svg, &root) ? root.width / root.height : 0;
}

namespace {

/// How often `what` occurs in `text`.
size_t Count(const std::string& text, const char* what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

/// Whether the picture has nothing but plain shapes of one opaque fill each.
bool OnlyPlainShapes(const std::string& svg) {
  // These are matched as plain substrings anywhere in the text, so "opacity" also finds
  // `fill-opacity` and "stroke" also finds `stroke-width`.
  static const char* kOther[] = {"<path", "<polygon", "<polyline", "<line", "<image", "<text", "<use", "<g",
                                 "Gradient", "<pattern", "<filter", "stroke", "opacity", "transform"};
  for (const char* other : kOther)
    if (svg.find(other) != std::string::npos) return false;
  return true;
}

}  // namespace

bool IsOnePlainShape(const std::string& svg) {
  return OnlyPlainShapes(svg) && Count(svg, "<circle") + Count(svg, "<ellipse") + Count(svg, "<rect") == 1;
}

namespace {

/// The tag of the picture's one rectangle when it is square-cornered and covers the whole
/// picture; empty otherwise.
std::string WholeRectangle(const std::string& svg) {
  if (svg.find("rx=") != std::string::npos) return {};
  const size_t rect = svg.find("<rect");
  const size_t root = svg.find("<svg");
  if (rect == std::string::npos || root == std::string::npos || svg.find("<rect", rect + 1) != std::string::npos)
    return {};
  const std::string rootTag = svg.substr(root, svg.find('>', root) - root);
  std::string rectTag = svg.substr(rect, svg.find('>', rect) - rect);
  auto zero = [](const std::string& v) { return v.empty() || v == "0"; };
  // The sizes are compared as text, so "64" and "64px" do not match. `w` must not be empty, or a
  // root and a rectangle that both lack a width would pass as equal.
  const std::string w = Attribute(rootTag, "width"), h = Attribute(rootTag, "height");
  const bool covers = zero(Attribute(rectTag, "x")) && zero(Attribute(rectTag, "y")) && !w.empty() &&
                      Attribute(rectTag, "width") == w && Attribute(rectTag, "height") == h;
  return covers ? rectTag : std::string{};
}

}  // namespace

bool IsOnePlainRectangle(const std::string& svg) {
  return OnlyPlainShapes(svg) && svg.find("<circle") == std::string::npos &&
         svg.find("<ellipse") == std::string::npos && !WholeRectangle(svg).empty();
}

bool IsOneGradientCover(const std::string& svg) {
  static const char* kShapes[] = {"<circle", "<ellipse", "<path", "<polygon", "<polyline", "<line",
                                  "<image", "<text", "<use", "<pattern", "<filter", "stroke"};
  for (const char* shape : kShapes)
    if (svg.find(shape) != std::string::npos) return false;
  // Without a covering rectangle the tag is empty, its fill is empty too, and the answer is false.
  return Attribute(WholeRectangle(svg), "fill").starts_with("url(");
}

SDL_Surface* RasterizeSvg(const std::string& svg, int side) { return RasterizeSized(svg, side, side); }

// The batch.

RasterBatch::~RasterBatch() {
  for (Picture& picture : pictures_)
    if (picture.surface) SDL_FreeSurface(picture.surface);
  for (Piece& piece : pieces_)
    if (piece.surface) SDL_FreeSurface(piece.surface);
}

// Keeps the address of `svg`, not its text, so the string must stay alive and in place until Run
// returns. The index returned is the one that Take and the callback use.
size_t RasterBatch::Add(const std::string& svg, int side) {
  pictures_.push_back({&svg, side});
  return pictures_.size() - 1;
}

// Bands need a side that divides evenly, so that each is a whole number of pixels. If any band
// cannot be made, the picture becomes one piece, marked by band -1. Every picture thus has at
// least one piece, which Run relies on to see it finished.
void RasterBatch::Cut(Picture& picture, size_t index) {
  if (picture.side >= kBandFrom && picture.side % kBands == 0) {
    // Cutting along the longer axis, the one that fills `side` pixels, makes each band side /
    // kBands pixels long.
    picture.tall = SvgAspect(*picture.svg) <= 1;
    std::vector<std::string> bands;
    for (int k = 0; k < kBands; ++k) {
      bands.push_back(Band(*picture.svg, picture.tall, k, kBands));
      if (bands.back().empty()) break;
    }
    if (bands.size() == static_cast<size_t>(kBands) && !bands.back().empty()) {
      for (int k = 0; k < kBands; ++k) {
        picture.pieces.push_back(pieces_.size());
        pieces_.push_back({index, k, std::move(bands[static_cast<size_t>(k)])});
      }
      return;
    }
  }
  picture.pieces.push_back(pieces_.size());
  pieces_.push_back({index, -1, {}});
}

void RasterBatch::Run(size_t threads) {
  // A lone surface becomes the result itself, so its piece lets go of it; bands are copied into a
  // new surface and freed by Deliver. No bands means failure, and the picture gets no surface.
  Run(threads, [this](size_t index, std::span<SDL_Surface* const> bands, bool tall, int across) {
    if (bands.size() == 1) {
      pictures_[index].surface = bands.front();
      pieces_[pictures_[index].pieces.front()].surface = nullptr;  // kept, not freed
    } else if (!bands.empty()) {
      pictures_[index].surface = JoinBands(bands, tall, across);
    }
  });
}

void RasterBatch::Run(size_t threads, const Ready& ready) {
  pieces_.clear();
  for (size_t i = 0; i < pictures_.size(); ++i) Cut(pictures_[i], i);
  // The largest first, so that the longest piece starts at once.
  std::vector<size_t> order(pieces_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto cost = [&](size_t i) {
    const Picture& p = pictures_[pieces_[i].picture];
    return pieces_[i].band < 0 ? p.side * p.side : p.side * p.side / kBands;
  };
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cost(a) > cost(b); });
  std::vector<std::atomic<size_t>> left(pictures_.size());
  for (size_t i = 0; i < pictures_.size(); ++i) left[i] = pictures_[i].pieces.size();
  std::mutex mutex;
  std::condition_variable finished;
  std::vector<size_t> done;  // pictures whose last piece is rasterized, not yet handed out
  std::atomic<size_t> next{0};
  auto rasterizeOne = [&](size_t n) {
    Piece& piece = pieces_[order[n]];
    const Picture& p = pictures_[piece.picture];
    const int across = p.side / kBands;
    if (piece.band < 0)
      piece.surface = RasterizeSvg(*p.svg, p.side);
    else
      piece.surface = p.tall ? RasterizeSized(piece.text, p.side, across) : RasterizeSized(piece.text, across, p.side);
    // fetch_sub returns the value before the subtraction, so exactly one thread, the one that
    // finishes the last piece, sees 1 and reports the picture.
    if (left[piece.picture].fetch_sub(1) == 1) {
      const std::lock_guard lock(mutex);
      done.push_back(piece.picture);
      finished.notify_one();
    }
  };
  auto work = [&] {
    for (size_t n; (n = next.fetch_add(1)) < order.size();) rasterizeOne(n);
  };
  // The calling thread counts as one of `threads`: with 4 threads and 6 pieces there are 3
  // helpers, with 2 pieces only 1, and with 0 or 1 thread none.
  const size_t helpers = std::min(threads > 0 ? threads - 1 : 0, order.size() > 1 ? order.size() - 1 : 0);
  std::vector<std::thread> pool;
  pool.reserve(helpers);
  for (size_t i = 0; i < helpers; ++i) pool.emplace_back(work);
  // This thread rasterizes too, and hands out what is finished between its pieces, then waits
  // for the rest: a picture leaves the batch's memory as soon as it is done.
  std::vector<size_t> handing;
  auto handOut = [&](bool wait) {
    {
      std::unique_lock lock(mutex);
      if (wait) finished.wait(lock, [&] { return !done.empty(); });
      // `handing` is empty here, so the swap also empties `done`. The lock is released before
      // delivery, so helpers can report while the callback runs.
      handing.swap(done);
    }
    for (size_t picture : handing) Deliver(picture, ready);
    const size_t count = handing.size();
    handing.clear();
    return count;
  };
  size_t delivered = 0;
  for (size_t n; (n = next.fetch_add(1)) < order.size();) {
    rasterizeOne(n);
    delivered += handOut(false);
  }
  while (delivered < pictures_.size()) delivered += handOut(true);
  // The helpers use this function's locals, so they must end before it returns.
  for (std::thread& t : pool) t.join();
}

// Whether JoinBands can copy the bands as they are: one pixel format, the same size across the
// cut, and at least `across` pixels along it. Surplus rows or columns are allowed, since JoinBands
// skips them.
bool RasterBatch::BandsFit(const Picture& picture) const {
  const int across = picture.side / kBands;
  const SDL_Surface* first = pieces_[picture.pieces.front()].surface;
  bool fit = first != nullptr;
  for (size_t i : picture.pieces) {
    const SDL_Surface* band = pieces_[i].surface;
    fit = fit && band && band->format->format == first->format->format &&
          (picture.tall ? band->w == first->w && band->h >= across : band->h == first->h && band->w >= across);
  }
  return fit;
}

void RasterBatch::Deliver(size_t index, const Ready& ready) {
  Picture& picture = pictures_[index];
  std::vector<SDL_Surface*> bands;
  for (size_t i : picture.pieces) bands.push_back(pieces_[i].surface);
  if (bands.size() > 1 && !BandsFit(picture)) {
    // A band that came out wrong: the whole picture is rasterized here instead.
    for (SDL_Surface*& band : bands) {
      if (band) SDL_FreeSurface(band);
      band = nullptr;
    }
    for (size_t i : picture.pieces) pieces_[i].surface = nullptr;
    bands.assign(1, RasterizeSvg(*picture.svg, picture.side));
    // The whole picture takes over the first piece's slot, so the callback and the clean-up below
    // treat it like one that was never cut.
    picture.pieces.resize(1);
    pieces_[picture.pieces.front()].surface = bands.front();
  }
  if (bands.size() == 1 && !bands.front()) bands.clear();
  // The surfaces belong to the batch and go right after the call, so a callback uses them before
  // it returns. The loop below reads `pieces_` again, not `bands`, so a surface that the callback
  // took out of its piece is spared.
  ready(index, bands, picture.tall, picture.side / kBands);
  // No band outlives its picture: a scene's peak memory is the pictures in progress.
  for (size_t i : picture.pieces) {
    if (pieces_[i].surface) SDL_FreeSurface(pieces_[i].surface);
    pieces_[i].surface = nullptr;
  }
}

// Needs at least one band, and bands that pass BandsFit. With `tall`, 3 bands of 100 x 64 and
// `across` 64 give 100 x 192. The caller owns the result.
SDL_Surface* JoinBands(std::span<SDL_Surface* const> bands, bool tall, int across) {
  const SDL_Surface* first = bands.front();
  const int n = static_cast<int>(bands.size());
  const int w = tall ? first->w : across * n, h = tall ? across * n : first->h;
  SDL_Surface* joined = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, first->format->format);
  if (!joined) return nullptr;
  auto* to = static_cast<Uint8*>(joined->pixels);
  const int rows = tall ? across : h;
  const size_t rowBytes = static_cast<size_t>(tall ? w : across) * 4;
  for (const SDL_Surface* band : bands) {
    const auto* from = static_cast<const Uint8*>(band->pixels);
    for (int y = 0; y < rows; ++y) std::memcpy(to + y * joined->pitch, from + y * band->pitch, rowBytes);
    // The next band starts below the last when `tall`, otherwise to its right, `across` pixels
    // further on in the top row.
    to += tall ? rows * joined->pitch : static_cast<int>(rowBytes);
  }
  return joined;
}

// Ownership passes to the caller, so the destructor no longer frees the surface; a second call for
// the same index returns nullptr.
SDL_Surface* RasterBatch::Take(size_t index) {
  if (index >= pictures_.size()) return nullptr;
  SDL_Surface* surface = pictures_[index].surface;
  pictures_[index].surface = nullptr;
  return surface;
}

}  // namespace upshot

#include "platform/render/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "platform/common/log.h"

namespace upshot {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char16_t kWordJoiner = 0x2060;  // stands in for dropped characters in ICU's view
// Far beyond any UI label; keeps a runaway text from stalling the frame in the wrapping loop.
constexpr size_t kMaxCodePoints = 16384;
constexpr int kMaxSurfaceSide = 16384;

// ---------------------------------------------------------------------------------------
// Characters

/// Decodes UTF-8, replacing each maximal invalid subsequence by one U+FFFD (the Unicode
/// recommendation: a truncated sequence is one error, a stray byte is one error).
std::vector<char32_t> DecodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  out.reserve(s.size());
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    int need = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    char32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      need = 1, cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      need = 2, cp = b0 & 0x0F;
      if (b0 == 0xE0) lo = 0xA0;  // overlong
      if (b0 == 0xED) hi = 0x9F;  // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      need = 3, cp = b0 & 0x07;
      if (b0 == 0xF0) lo = 0x90;  // overlong
      if (b0 == 0xF4) hi = 0x8F;  // beyond U+10FFFF
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    size_t k = 1;
    for (; k <= static_cast<size_t>(need); ++k) {
      if (i + k >= s.size()) break;
      const unsigned char b = byte(i + k);
      const bool ok = k == 1 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF);
      if (!ok) break;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (k <= static_cast<size_t>(need)) {
      out.push_back(kReplacement);
      i += k;  // the valid prefix is swallowed by the one replacement
    } else {
      out.push_back(cp);
      i += k;
    }
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsLineBreak(char32_t c) {
  return c == '\n' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

/// Characters that draw nothing: controls (a NUL would also cut SDL_ttf's C string short),
/// line breaks once lines are split, and byte-order marks.
bool IsIgnorable(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029 || c == 0xFEFF;
}

bool IsMark(char32_t c) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_M_MASK) != 0; }

bool IsSpace(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)) || IsIgnorable(c); }

UScriptCode ScriptOf(char32_t c) {
  UErrorCode err = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &err);
  return U_SUCCESS(err) ? script : USCRIPT_COMMON;
}

bool IsNeutralScript(UScriptCode s) {
  return s == USCRIPT_COMMON || s == USCRIPT_INHERITED || s == USCRIPT_UNKNOWN;
}

/// The paragraph level of the first strong character (0 when there is none).
UBiDiLevel FirstStrongLevel(const std::vector<char32_t>& cps) {
  for (char32_t c : cps) {
    const UCharDirection d = u_charDirection(static_cast<UChar32>(c));
    if (d == U_LEFT_TO_RIGHT) return 0;
    if (d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC) return 1;
  }
  return 0;
}

/// A stretch of the text as ICU sees it: UTF-16 plus, per unit, the code point it belongs to.
struct Utf16 {
  std::vector<UChar> units;
  std::vector<size_t> cpAt;  // units.size() + 1 entries; the last is the stretch's end

  Utf16(const std::vector<char32_t>& cps, size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      const char32_t c = IsIgnorable(cps[i]) ? kWordJoiner : cps[i];
      if (c >= 0x10000) {
        units.push_back(U16_LEAD(c));
        units.push_back(U16_TRAIL(c));
        cpAt.insert(cpAt.end(), 2, i);
      } else {
        units.push_back(static_cast<UChar>(c));
        cpAt.push_back(i);
      }
    }
    cpAt.push_back(end);
  }
  int32_t size() const { return static_cast<int32_t>(units.size()); }
};

SDL_Color Opaque(const Color& c) {
  const auto channel = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); };
  return SDL_Color{channel(c.r), channel(c.g), channel(c.b), 255};
}

Uint8 AlphaOf(const Color& c) { return static_cast<Uint8>(std::lround(Clamp01(c.a) * 255)); }

/// Composites a straight-alpha ARGB8888 `src` over `dst` at (dx, dy), its alpha scaled by
/// `alpha`. SDL_BlitSurface cannot be used: blending onto transparent pixels it darkens the
/// edges (it treats the destination as premultiplied).
void BlendOver(SDL_Surface* dst, SDL_Surface* src, int dx, int dy, Uint8 alpha) {
  if (alpha == 0) return;
  SDL_Surface* converted = nullptr;
  if (src->format->format != SDL_PIXELFORMAT_ARGB8888) {
    converted = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!converted) return;
    src = converted;
  }
  SDL_LockSurface(src);
  SDL_LockSurface(dst);
  const int y0 = std::max(0, dy), y1 = std::min(dst->h, dy + src->h);
  const int x0 = std::max(0, dx), x1 = std::min(dst->w, dx + src->w);
  for (int y = y0; y < y1; ++y) {
    auto* drow = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
    const auto* srow = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                                       (y - dy) * src->pitch);
    for (int x = x0; x < x1; ++x) {
      const Uint32 s = srow[x - dx];
      const Uint32 sa = ((s >> 24) * alpha + 127) / 255;
      if (sa == 0) continue;
      const Uint32 d = drow[x];
      const Uint32 da = d >> 24;
      if (da == 0) {
        drow[x] = (sa << 24) | (s & 0xFFFFFF);
        continue;
      }
      const Uint32 dw = da * (255 - sa);               // destination weight, scaled by 255
      const Uint32 outA255 = sa * 255 + dw;            // result alpha, scaled by 255
      Uint32 out = ((outA255 + 127) / 255) << 24;
      for (int shift = 0; shift <= 16; shift += 8) {
        const Uint32 sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        const Uint32 c = (sc * sa * 255 + dc * dw + outA255 / 2) / outA255;
        out |= std::min<Uint32>(c, 255) << shift;
      }
      drow[x] = out;
    }
  }
  SDL_UnlockSurface(dst);
  SDL_UnlockSurface(src);
  if (converted) SDL_FreeSurface(converted);
}

// ---------------------------------------------------------------------------------------
// Layout

struct Face {
  FontFamily family = FontFamily::Latin;  // the family Get() was asked for
  TTF_Font* font = nullptr;
  bool operator==(const Face& o) const { return font == o.font; }
};

/// What SDL_ttf draws in one call: a run, or one character of it under letter spacing.
struct Piece {
  size_t begin = 0, end = 0;  // code points of the text, logical order
  Face face;
  bool rtl = false;
  std::string script;  // ISO 15924 code for HarfBuzz
  int run = 0;         // pieces of one run share this index
  bool cluster = false;  // one character placed on its own (letter spacing)
  std::string utf8;
  int x = 0;       // left edge in the line
  int width = 0;   // of SDL_ttf's surface
  int height = 0;
  int baseline = 0;  // from the top of SDL_ttf's surface
};

struct Line {
  std::vector<Piece> pieces;
  int width = 0, above = 0, below = 0;
  int x = 0, baseline = 0;  // in the surface, outline padding excluded
};

struct Layout {
  bool ok = false;
  std::vector<Line> lines;
  int width = 0, height = 0;  // outline padding excluded
  int pad = 0;
};

struct Range {
  size_t begin, end;
};

class Layouter {
 public:
  Layouter(FontLibrary& fonts, const TextStyle& style) : fonts_(fonts) {
    pixelSize_ = std::clamp(style.pixelSize, 1, FontLibrary::kMaxPixelSize);
    spacing_ = std::isfinite(style.letterSpacing) ? style.letterSpacing : 0.0f;
    lineSpacing_ = std::isfinite(style.lineSpacing) ? std::max(0.0f, style.lineSpacing) : 1.0f;
    maxWidth_ = std::max(0, style.maxWidth);
    pad_ = style.outline ? std::clamp(style.outlineSize, 0, FontLibrary::kMaxOutline) : 0;
    align_ = style.align;
    forceRtl_ = style.rightToLeft;
    requested_ = style.family;
    // Get may fall back (also when a file fails to open); Resolve then names the family
    // whose face it returned.
    TTF_Font* font = fonts_.Get(style.family, pixelSize_);
    const std::optional<FontFamily> served = fonts_.Resolve(style.family);
    if (font && served) {
      primary_ = Face{*served, font};
      chain_.push_back(*served);
      for (FontFamily f : {FontFamily::Latin, FontFamily::Chinese, FontFamily::Arabic})
        if (f != *served) chain_.push_back(f);
    }
  }

  bool Ready() const { return primary_.font != nullptr; }

  /// Whether some face of the chain draws `c`; without one it shows as a box.
  bool Provided(char32_t c) { return FirstProvider(c).has_value(); }

  /// Lays out the whole text: hard lines, wrapped when `wrap` and maxWidth is set.
  Layout LayOut(const std::vector<char32_t>& cps, bool wrap, bool singleLine) {
    Layout layout;
    if (!Ready()) return layout;
    layout.ok = true;
    layout.pad = pad_;
    const UBiDiLevel level = forceRtl_ ? 1 : FirstStrongLevel(cps);
    for (const Range& hard : HardLines(cps, singleLine)) {
      std::vector<Range> ranges;
      if (wrap && maxWidth_ > 0)
        ranges = Wrap(cps, hard, level, std::max(1, maxWidth_ - 2 * pad_));
      else
        ranges.push_back(hard);
      for (const Range& r : ranges) layout.lines.push_back(LayOutLine(cps, r, level));
    }
    Stack(layout);
    return layout;
  }

  /// Width of code points [begin, end) of a piece shaped on their own.
  int MeasurePart(const std::vector<char32_t>& cps, const Piece& piece, size_t begin, size_t end) {
    const std::string text = Utf8Of(cps, begin, end);
    if (text.empty()) return 0;
    return Measure(piece.face, piece.rtl, piece.script, text).first;
  }

  /// Sets what HarfBuzz needs for one run: SDL_ttf keeps both as state of the shared face.
  static void PrepareShaping(TTF_Font* font, bool rtl, const std::string& script) {
    TTF_SetFontDirection(font, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, script.c_str());
  }

  Face FaceFor(FontFamily family, int outline) {
    return Face{family, fonts_.Get(family, pixelSize_, outline)};
  }

 private:
  static std::vector<Range> HardLines(const std::vector<char32_t>& cps, bool singleLine) {
    std::vector<Range> lines;
    size_t start = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
      if (!singleLine && IsLineBreak(cps[i])) {
        lines.push_back({start, i});
        start = i + 1;
      }
    }
    lines.push_back({start, cps.size()});
    return lines;
  }

  static std::string Utf8Of(const std::vector<char32_t>& cps, size_t begin, size_t end) {
    std::string out;
    for (size_t i = begin; i < end; ++i)
      if (!IsIgnorable(cps[i])) AppendUtf8(out, cps[i]);
    return out;
  }

  static size_t TrimEnd(const std::vector<char32_t>& cps, size_t begin, size_t end) {
    while (end > begin && IsSpace(cps[end - 1])) --end;
    return end;
  }

  const char* BreakLocale() const {
    switch (requested_) {
      case FontFamily::Chinese: return "zh";
      case FontFamily::Arabic: return "ar";
      default: return "en";
    }
  }

  /// Greedy wrapping at ICU's line-break opportunities; trailing spaces take no room.
  std::vector<Range> Wrap(const std::vector<char32_t>& cps, Range hard, UBiDiLevel level,
                          int limit) {
    std::vector<Range> lines;
    const Utf16 text(cps, hard.begin, hard.end);
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> breaker(
        ubrk_open(UBRK_LINE, BreakLocale(), text.units.data(), text.size(), &err), &ubrk_close);
    if (U_FAILURE(err) || !breaker) {
      Log::Warn("Text: line breaking unavailable ({}); not wrapping", u_errorName(err));
      return {hard};
    }
    std::vector<size_t> breaks;
    for (int32_t b = ubrk_following(breaker.get(), 0); b != UBRK_DONE;
         b = ubrk_following(breaker.get(), b))
      breaks.push_back(text.cpAt[static_cast<size_t>(b)]);

    size_t start = hard.begin;
    // The furthest break that still fits on the current line; a plain sentinel rather than an
    // optional, which g++ -O3 wrongly reports as read uninitialized.
    constexpr size_t kNone = static_cast<size_t>(-1);
    size_t fit = kNone;
    const auto emit = [&](size_t end) {
      lines.push_back({start, TrimEnd(cps, start, end)});
      start = end;
      fit = kNone;
    };
    for (size_t b : breaks) {
      while (true) {
        const size_t end = TrimEnd(cps, start, b);
        if (end == start || LayOutLine(cps, {start, end}, level).width <= limit) {
          fit = b;
          break;
        }
        if (fit != kNone && TrimEnd(cps, start, fit) > start) {
          emit(fit);  // then try this break again on the fresh line
          continue;
        }
        emit(b);  // a single word wider than the limit keeps a line of its own
        break;
      }
    }
    if (start < hard.end || lines.empty()) emit(hard.end);
    return lines;
  }

  /// The first face of the fallback chain that has a glyph for `c`.
  std::optional<Face> FirstProvider(char32_t c) {
    for (FontFamily family : chain_) {
      const std::optional<Face> face = ChainFace(family);
      if (face && TTF_GlyphIsProvided32(face->font, c)) return face;
    }
    return std::nullopt;
  }

  /// The face that draws `c`: the first that has it, or the primary face (a box).
  Face ProviderOf(char32_t c) { return FirstProvider(c).value_or(primary_); }

  std::optional<Face> ChainFace(FontFamily family) {
    auto it = chainFaces_.find(family);
    if (it != chainFaces_.end()) return it->second;
    std::optional<Face> face;
    if (family == primary_.family) {
      face = primary_;
    } else if (fonts_.Resolve(family) == family) {  // a fallen-back family adds nothing
      Face f = FaceFor(family, 0);
      if (f.font && fonts_.Resolve(family) == family) face = f;
    }
    chainFaces_.emplace(family, face);
    return face;
  }

  struct Segment {
    size_t begin, end;
    Face face;
  };

  /// Splits one bidi run by face. A run the primary face covers stays whole (digits inside
  /// Arabic keep the Arabic face's look); otherwise each letter goes to the first face that
  /// has it, and spaces and punctuation stay with the face before them.
  std::vector<Segment> SplitByFace(const std::vector<char32_t>& cps, size_t begin, size_t end) {
    bool primaryCovers = true;
    for (size_t i = begin; i < end && primaryCovers; ++i)
      if (!IsIgnorable(cps[i]) && !TTF_GlyphIsProvided32(primary_.font, cps[i]))
        primaryCovers = false;
    if (primaryCovers) return {{begin, end, primary_}};

    std::vector<Segment> segments;
    for (size_t i = begin; i < end; ++i) {
      const char32_t c = cps[i];
      if (!segments.empty()) {
        Segment& current = segments.back();
        const bool neutral = IsIgnorable(c) || IsNeutralScript(ScriptOf(c));
        if ((neutral && TTF_GlyphIsProvided32(current.face.font, c)) || IsIgnorable(c)) {
          current.end = i + 1;
          continue;
        }
      }
      const Face face = IsIgnorable(c) ? primary_ : ProviderOf(c);
      if (!segments.empty() && segments.back().face == face)
        segments.back().end = i + 1;
      else
        segments.push_back({i, i + 1, face});
    }
    return segments;
  }

  static std::string ScriptName(const std::vector<char32_t>& cps, size_t begin, size_t end,
                                bool rtl) {
    for (size_t i = begin; i < end; ++i) {
      const UScriptCode s = ScriptOf(cps[i]);
      if (!IsNeutralScript(s)) {
        const char* name = uscript_getShortName(s);
        if (name && std::char_traits<char>::length(name) == 4) return name;
      }
    }
    // Digits and punctuation alone: HarfBuzz's common script; inside RTL text, Arabic.
    return rtl ? "Arab" : "Zyyy";
  }

  std::pair<int, int> Measure(const Face& face, bool rtl, const std::string& script,
                              const std::string& text) {
    PrepareShaping(face.font, rtl, script);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(face.font, text.c_str(), &w, &h) != 0) return {0, 0};
    return {w, h};
  }

  /// Where the baseline sits in SDL_ttf's surface of the piece. SDL_ttf moves everything
  /// down when a glyph rises above the face's ascent and grows the surface when one hangs
  /// below its descent, without saying which: glyph metrics tell the two apart.
  static int BaselineOf(const std::vector<char32_t>& cps, const Piece& piece) {
    TTF_Font* font = piece.face.font;
    const int ascent = TTF_FontAscent(font), height = TTF_FontHeight(font);
    if (piece.height <= height) return ascent;
    int top = INT_MIN, bottom = INT_MAX;
    for (size_t i = piece.begin; i < piece.end; ++i) {
      int miny = 0, maxy = 0;
      if (IsIgnorable(cps[i]) ||
          TTF_GlyphMetrics32(font, cps[i], nullptr, nullptr, &miny, &maxy, nullptr) != 0)
        continue;
      top = std::max(top, maxy);
      bottom = std::min(bottom, miny);
    }
    const int extra = piece.height - height;
    const bool over = top > ascent, under = bottom < TTF_FontDescent(font);
    if (under && !over) return ascent;
    if (over && under) return ascent + std::clamp(top - ascent, 0, extra);
    return ascent + extra;
  }

  void AddPieces(const std::vector<char32_t>& cps, const Segment& seg, bool rtl, int run,
                 std::vector<Piece>& out) {
    Piece proto;
    proto.face = seg.face;
    proto.rtl = rtl;
    proto.script = ScriptName(cps, seg.begin, seg.end, rtl);
    proto.run = run;
    const auto add = [&](size_t begin, size_t end, bool cluster) {
      Piece piece = proto;
      piece.begin = begin;
      piece.end = end;
      piece.cluster = cluster;
      piece.utf8 = Utf8Of(cps, begin, end);
      if (piece.utf8.empty()) return;  // only controls: nothing to draw, no room taken
      std::tie(piece.width, piece.height) = Measure(piece.face, rtl, piece.script, piece.utf8);
      piece.baseline = BaselineOf(cps, piece);
      out.push_back(std::move(piece));
    };
    if (rtl || spacing_ == 0) {
      add(seg.begin, seg.end, false);
      return;
    }
    // Letter spacing places characters one by one; a combining mark or a joined sequence
    // stays with the character it belongs to.
    size_t start = seg.begin;
    for (size_t i = seg.begin + 1; i <= seg.end; ++i) {
      if (i < seg.end &&
          (IsMark(cps[i]) || IsIgnorable(cps[i]) || cps[i] == 0x200D || cps[i - 1] == 0x200D))
        continue;
      add(start, i, true);
      start = i;
    }
  }

  Line LayOutLine(const std::vector<char32_t>& cps, Range range, UBiDiLevel level) {
    Line line;
    std::vector<std::pair<Range, bool>> runs;  // visual order; bool: right to left
    if (range.end > range.begin) {
      const Utf16 text(cps, range.begin, range.end);
      UErrorCode err = U_ZERO_ERROR;
      std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(ubidi_openSized(text.size(), 0, &err),
                                                         &ubidi_close);
      if (bidi) ubidi_setPara(bidi.get(), text.units.data(), text.size(), level, nullptr, &err);
      const int32_t count = bidi && U_SUCCESS(err) ? ubidi_countRuns(bidi.get(), &err) : 0;
      if (U_FAILURE(err) || count <= 0) {
        Log::Warn("Text: bidi analysis failed ({}); drawing in logical order", u_errorName(err));
        runs.push_back({range, level == 1});
      } else {
        for (int32_t i = 0; i < count; ++i) {
          int32_t start = 0, length = 0;
          const UBiDiDirection dir = ubidi_getVisualRun(bidi.get(), i, &start, &length);
          runs.push_back({{text.cpAt[static_cast<size_t>(start)],
                           text.cpAt[static_cast<size_t>(start + length)]},
                          dir == UBIDI_RTL});
        }
      }
    }
    int runIndex = 0;
    for (const auto& [r, rtl] : runs) {
      std::vector<Segment> segments = SplitByFace(cps, r.begin, r.end);
      if (rtl) std::reverse(segments.begin(), segments.end());
      for (const Segment& seg : segments) AddPieces(cps, seg, rtl, runIndex++, line.pieces);
    }
    Place(line);
    return line;
  }

  void Place(Line& line) const {
    if (line.pieces.empty()) {
      line.above = TTF_FontAscent(primary_.font);
      line.below = TTF_FontHeight(primary_.font) - line.above;
      return;
    }
    double pen = 0;
    int left = INT_MAX, right = INT_MIN;
    line.above = INT_MIN;
    line.below = INT_MIN;
    for (Piece& p : line.pieces) {
      p.x = static_cast<int>(std::lround(pen));
      pen += p.width + static_cast<double>(spacing_);
      left = std::min(left, p.x);
      right = std::max(right, p.x + p.width);
      line.above = std::max(line.above, p.baseline);
      line.below = std::max(line.below, p.height - p.baseline);
    }
    for (Piece& p : line.pieces) p.x -= left;  // strong negative spacing must not cut glyphs
    line.width = right - left;
  }

  void Stack(Layout& layout) const {
    const int pitch = static_cast<int>(std::lround(TTF_FontLineSkip(primary_.font) * lineSpacing_));
    int above = 0;
    for (const Line& line : layout.lines) {
      above = std::max(above, line.above);
      layout.width = std::max(layout.width, line.width);
    }
    for (size_t i = 0; i < layout.lines.size(); ++i) {
      Line& line = layout.lines[i];
      line.baseline = above + static_cast<int>(i) * pitch;
      layout.height = std::max(layout.height, line.baseline + line.below);
      const int slack = layout.width - line.width;
      line.x = align_ == TextStyle::Align::Center ? slack / 2
               : align_ == TextStyle::Align::Right ? slack
                                                   : 0;
    }
  }

  FontLibrary& fonts_;
  int pixelSize_ = 32;
  float spacing_ = 0;
  float lineSpacing_ = 1;
  int maxWidth_ = 0;
  int pad_ = 0;
  TextStyle::Align align_ = TextStyle::Align::Left;
  bool forceRtl_ = false;
  FontFamily requested_ = FontFamily::Latin;
  Face primary_;
  std::vector<FontFamily> chain_;
  std::map<FontFamily, std::optional<Face>> chainFaces_;
};

std::vector<char32_t> Decode(std::string_view utf8) {
  std::vector<char32_t> cps = DecodeUtf8(utf8);
  if (cps.size() > kMaxCodePoints) {
    Log::Warn("Text: {} characters are too many for a label; drawing the first {}", cps.size(),
              kMaxCodePoints);
    cps.resize(kMaxCodePoints);
  }
  for (char32_t& c : cps)
    if (c == '\t') c = ' ';
  return cps;
}

/// Draws every piece of the layout, with the outlined variant of its face when outline > 0,
/// centred on where the plain piece sits (SDL_ttf grows an outlined surface on every side).
void DrawPieces(Layouter& layouter, const Layout& layout, SDL_Surface* target, int outline,
                const Color& color) {
  const SDL_Color fg = Opaque(color);
  const Uint8 alpha = AlphaOf(color);
  if (alpha == 0) return;
  for (const Line& line : layout.lines) {
    for (const Piece& piece : line.pieces) {
      const Face face = outline > 0 ? layouter.FaceFor(piece.face.family, outline) : piece.face;
      if (!face.font) continue;
      Layouter::PrepareShaping(face.font, piece.rtl, piece.script);
      SDL_Surface* glyphs = TTF_RenderUTF8_Blended(face.font, piece.utf8.c_str(), fg);
      if (!glyphs) continue;  // e.g. a text of zero width
      const int left = layout.pad + line.x + piece.x;
      const int top = layout.pad + line.baseline - piece.baseline;
      const int dx = static_cast<int>(std::floor((piece.width - glyphs->w) / 2.0));
      const int dy = static_cast<int>(std::floor((piece.height - glyphs->h) / 2.0));
      BlendOver(target, glyphs, left + dx, top + dy, alpha);
      SDL_FreeSurface(glyphs);
    }
  }
}

}  // namespace

FontFamily GuessFamily(std::string_view utf8) {
  bool cjk = false;
  for (char32_t c : DecodeUtf8(utf8)) {
    const UScriptCode s = ScriptOf(c);
    if (s == USCRIPT_ARABIC) return FontFamily::Arabic;
    if (s == USCRIPT_HAN || s == USCRIPT_HIRAGANA || s == USCRIPT_KATAKANA ||
        s == USCRIPT_BOPOMOFO || s == USCRIPT_HANGUL || (c >= 0x3000 && c <= 0x303F) ||
        (c >= 0xFF00 && c <= 0xFFEF))
      cjk = true;
  }
  return cjk ? FontFamily::Chinese : FontFamily::Latin;
}

TextRenderer::TextRenderer(FontLibrary& fonts) : fonts_(fonts) {}

int TextRenderer::MeasureWidth(std::string_view utf8, const TextStyle& style) {
  if (utf8.empty()) return 0;
  Layouter layouter(fonts_, style);
  const Layout layout = layouter.LayOut(Decode(utf8), false, false);
  if (!layout.ok || layout.width == 0) return 0;
  return layout.width + 2 * layout.pad;
}

TextExtent TextRenderer::MeasureExtent(std::string_view utf8, const TextStyle& style) {
  TextExtent extent;
  if (utf8.empty()) return extent;
  const std::vector<char32_t> cps = Decode(utf8);
  Layouter layouter(fonts_, style);
  const Layout layout = layouter.LayOut(cps, true, false);
  if (!layout.ok || layout.width == 0) return extent;
  extent.width = layout.width + 2 * layout.pad;
  extent.height = layout.height + 2 * layout.pad;
  extent.inkTop = INT_MAX;
  extent.inkBottom = INT_MIN;
  for (const Line& line : layout.lines)
    for (const Piece& piece : line.pieces)
      for (size_t i = piece.begin; i < piece.end; ++i) {
        int miny = 0, maxy = 0;
        if (IsIgnorable(cps[i]) || IsSpace(cps[i]) ||
            TTF_GlyphMetrics32(piece.face.font, cps[i], nullptr, nullptr, &miny, &maxy, nullptr) != 0 ||
            maxy <= miny)
          continue;
        const int baseline = layout.pad + line.baseline;
        extent.inkTop = std::min(extent.inkTop, baseline - maxy - layout.pad);
        extent.inkBottom = std::max(extent.inkBottom, baseline - miny + layout.pad);
      }
  if (extent.inkTop > extent.inkBottom) extent.inkTop = extent.inkBottom = extent.height / 2;  // no ink at all
  return extent;
}

std::vector<char32_t> TextRenderer::MissingGlyphs(std::string_view utf8, const TextStyle& style) {
  std::vector<char32_t> missing;
  Layouter layouter(fonts_, style);
  if (!layouter.Ready()) return missing;
  for (char32_t c : Decode(utf8)) {
    if (IsIgnorable(c) || IsLineBreak(c) || IsSpace(c) || layouter.Provided(c)) continue;
    if (std::find(missing.begin(), missing.end(), c) == missing.end()) missing.push_back(c);
  }
  return missing;
}

SDL_Surface* TextRenderer::Render(std::string_view utf8, const TextStyle& style) {
  if (utf8.empty()) return nullptr;
  Layouter layouter(fonts_, style);
  const Layout layout = layouter.LayOut(Decode(utf8), true, false);
  if (!layout.ok || layout.width == 0) return nullptr;
  const int w = layout.width + 2 * layout.pad, h = layout.height + 2 * layout.pad;
  if (w > kMaxSurfaceSide || h > kMaxSurfaceSide) {
    Log::Error("Text: a {}x{} px label is too large to draw", w, h);
    return nullptr;
  }
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!target) {
    Log::Error("Text: cannot create a {}x{} px surface: {}", w, h, SDL_GetError());
    return nullptr;
  }
  SDL_FillRect(target, nullptr, 0);
  // Every rim first, so that one character's rim never covers its neighbour's fill.
  if (layout.pad > 0) DrawPieces(layouter, layout, target, layout.pad, style.outlineColor);
  DrawPieces(layouter, layout, target, 0, style.color);
  return target;
}

std::vector<int> TextRenderer::CharacterOffsets(std::string_view utf8, const TextStyle& style) {
  const std::vector<char32_t> cps = Decode(utf8);
  Layouter layouter(fonts_, style);
  const Layout layout = layouter.LayOut(cps, false, true);
  if (!layout.ok || layout.lines.empty()) return std::vector<int>(cps.size(), 0);
  const Line& line = layout.lines.front();
  std::vector<std::optional<int>> at(cps.size());
  for (const Piece& piece : line.pieces) {
    for (size_t i = piece.begin; i < piece.end; ++i) {
      if (IsIgnorable(cps[i])) continue;
      int x = piece.x;
      if (piece.rtl)  // what follows logically lies to the left
        x += layouter.MeasurePart(cps, piece, i + 1, piece.end);
      else if (!piece.cluster && i > piece.begin)
        x += layouter.MeasurePart(cps, piece, piece.begin, i);
      at[i] = x;
    }
  }
  // Characters that draw nothing sit where the next one starts.
  std::vector<int> offsets(cps.size());
  int next = line.width;
  for (size_t i = cps.size(); i-- > 0;) {
    if (at[i]) next = *at[i];
    offsets[i] = layout.pad + line.x + next;
  }
  return offsets;
}

std::vector<TextRun> TextRenderer::LayoutRuns(std::string_view utf8, const TextStyle& style) {
  std::vector<TextRun> runs;
  if (utf8.empty()) return runs;
  Layouter layouter(fonts_, style);
  const Layout layout = layouter.LayOut(Decode(utf8), true, false);
  if (!layout.ok) return runs;
  for (size_t l = 0; l < layout.lines.size(); ++l) {
    const Line& line = layout.lines[l];
    for (size_t i = 0; i < line.pieces.size(); ++i) {
      const Piece& piece = line.pieces[i];
      const int left = layout.pad + line.x + piece.x;
      if (i > 0 && line.pieces[i - 1].run == piece.run) {
        TextRun& run = runs.back();
        run.utf8 += piece.utf8;
        run.width = left + piece.width - run.x;
        continue;
      }
      runs.push_back({piece.utf8, piece.rtl, piece.face.family, static_cast<int>(l), left,
                      piece.width});
    }
  }
  return runs;
}

}  // namespace upshot

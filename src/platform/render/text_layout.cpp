/*
 * Turns decoded text into lines of positioned pieces, measuring with SDL_ttf and drawing nothing.
 * LayOut cuts the text at hard breaks, Wrap cuts those ranges to the width with ICU's line
 * breaker, and LayOutLine orders each line with ICU's bidi, splits it by font face and measures
 * the pieces. Place then sets x positions within a line, and Stack sets baselines and alignment
 * once the lines are known. Ranges are indexes into the one code point vector, while ICU works in
 * UTF-16 units, so its offsets go through Utf16's cpAt first. Direction and script are state on
 * the font, which is why Measure sets both before it sizes a text.
 */
#include "platform/render/text_layout.h"

#include "platform/common/log.h"
#include "platform/render/unicode_text.h"

#include <climits>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

namespace upshot::text_layout {
namespace {

// Far beyond any UI label; keeps a runaway text from stalling the frame in the wrapping loop.
constexpr size_t kMaxCodePoints = 16384;

}  // namespace

using namespace unicode;

// Brings the style into usable ranges before anything is measured: NaN or infinite spacings fall
// back to 0 and 1, and a negative line spacing becomes 0, which puts the lines on one baseline.
// The fallback chain starts with the family really served, then the others in a fixed order; it
// stays empty when no font was found.
Layouter::Layouter(FontLibrary& fonts, const TextStyle& style) : fonts_(fonts) {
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

// The base direction is picked once from the whole text, so a wrapped line that starts with a
// foreign word keeps the paragraph's direction. Empty text still yields one line without pieces,
// which takes its height from the primary font.
Layout Layouter::LayOut(const std::vector<char32_t>& cps, bool wrap, bool singleLine) {
  Layout layout;
  if (!Ready()) return layout;
  layout.ok = true;
  layout.pad = pad_;
  const UBiDiLevel level = forceRtl_ ? 1 : FirstStrongLevel(cps);
  for (const Range& hard : HardLines(cps, singleLine)) {
    // The outline needs `pad_` pixels on both sides, so the text gets what remains: a maximum of
    // 200 with a pad of 3 wraps at 194.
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

int Layouter::MeasurePart(const std::vector<char32_t>& cps, const Piece& piece, size_t begin, size_t end) {
  const std::string text = Utf8Of(cps, begin, end);
  if (text.empty()) return 0;
  return Measure(piece.face, piece.rtl, piece.script, text).first;
}

void Layouter::PrepareShaping(TTF_Font* font, bool rtl, const std::string& script) {
  TTF_SetFontDirection(font, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(font, script.c_str());
}

Face Layouter::FaceFor(FontFamily family, int outline) {
  return Face{family, fonts_.Get(family, pixelSize_, outline)};
}

// Ranges leave out the break character itself: "a\nb" gives [0,1) and [2,3). A break at the end
// adds an empty last range, so there is always at least one.
std::vector<Range> Layouter::HardLines(const std::vector<char32_t>& cps, bool singleLine) {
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

// Ignorable characters are dropped here, so the result can be empty for a range that is not;
// callers check for that before measuring.
std::string Layouter::Utf8Of(const std::vector<char32_t>& cps, size_t begin, size_t end) {
  std::string out;
  for (size_t i = begin; i < end; ++i)
    if (!IsIgnorable(cps[i])) AppendUtf8(out, cps[i]);
  return out;
}

size_t Layouter::TrimEnd(const std::vector<char32_t>& cps, size_t begin, size_t end) {
  while (end > begin && IsSpace(cps[end - 1])) --end;
  return end;
}

// Follows the family asked for, not the one served, so the breaking rules stay those of the
// requested language when another font steps in.
const char* Layouter::BreakLocale() const {
  switch (requested_) {
    case FontFamily::Chinese:
      return "zh";
    case FontFamily::Arabic:
      return "ar";
    default:
      return "en";
  }
}

// Greedy wrapping: each line takes the furthest break that fits `limit`. Say "aaa bbb ccc" has
// breaks at 4, 8 and 11, and only two words fit: 4 and 8 are noted as fitting, 11 is too wide, so
// [0,7) is emitted without its trailing space and [8,11) is tried afresh.
std::vector<Range> Layouter::Wrap(const std::vector<char32_t>& cps, Range hard, UBiDiLevel level, int limit) {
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
  // The last boundary ICU reports is the end of the text, so cpAt needs an entry one past the last
  // unit. An empty range reports none.
  for (int32_t b = ubrk_following(breaker.get(), 0); b != UBRK_DONE; b = ubrk_following(breaker.get(), b))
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
    // Runs at most twice per break: emitting clears `fit`, so the second pass either fits or gives
    // the word its own line.
    while (true) {
      const size_t end = TrimEnd(cps, start, b);
      // The candidate is laid out in full because shaping, bidi and face changes make its width
      // differ from a sum of word widths.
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
  // Emits what is left after the last break, and one empty line for an empty range, so that a
  // blank line keeps its height.
  if (start < hard.end || lines.empty()) emit(hard.end);
  return lines;
}

std::optional<Face> Layouter::FirstProvider(char32_t c) {
  for (FontFamily family : chain_) {
    const std::optional<Face> face = ChainFace(family);
    if (face && TTF_GlyphIsProvided32(face->font, c)) return face;
  }
  return std::nullopt;
}

// Failures are cached as well as faces, so a family that cannot be had is looked up once per
// Layouter.
std::optional<Face> Layouter::ChainFace(FontFamily family) {
  auto it = chainFaces_.find(family);
  if (it != chainFaces_.end()) return it->second;
  std::optional<Face> face;
  if (family == primary_.family) {
    face = primary_;
  } else if (fonts_.Resolve(family) == family) {  // a fallen-back family adds nothing
    // Opening the file can itself cause a fallback, so Resolve is asked again after Get; otherwise
    // another family's face could be stored under this name.
    Face f = FaceFor(family, 0);
    if (f.font && fonts_.Resolve(family) == family) face = f;
  }
  chainFaces_.emplace(family, face);
  return face;
}

// When the primary face has the whole range it stays one segment. Otherwise a new segment starts
// where the face changes, in logical order.
std::vector<Layouter::Segment> Layouter::SplitByFace(const std::vector<char32_t>& cps, size_t begin,
                                                     size_t end) {
  bool primaryCovers = true;
  for (size_t i = begin; i < end && primaryCovers; ++i)
    if (!IsIgnorable(cps[i]) && !TTF_GlyphIsProvided32(primary_.font, cps[i])) primaryCovers = false;
  if (primaryCovers) return {{begin, end, primary_}};

  std::vector<Segment> segments;
  for (size_t i = begin; i < end; ++i) {
    const char32_t c = cps[i];
    if (!segments.empty()) {
      Segment& current = segments.back();
      const bool neutral = IsIgnorable(c) || IsNeutralScript(ScriptOf(c));
      // A neutral character stays with the current face if that has its glyph, so punctuation
      // between two characters of a fallback font does not cut the run in three. Ignorable ones
      // join whatever came before, as they are never drawn.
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

// The first character with a script of its own decides for the whole segment, so leading digits do
// not hide the script of the word after them. HarfBuzz takes four-letter tags, hence the length
// check.
std::string Layouter::ScriptName(const std::vector<char32_t>& cps, size_t begin, size_t end, bool rtl) {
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

std::pair<int, int> Layouter::Measure(const Face& face, bool rtl, const std::string& script,
                                      const std::string& text) {
  PrepareShaping(face.font, rtl, script);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(face.font, text.c_str(), &w, &h) != 0) return {0, 0};
  return {w, h};
}

// A text taller than its font has extra rows, which belong above or below the baseline depending
// on which way its glyphs stick out. With ascent 20, font height 26 and piece height 30 there are
// 4 extra: overshoot below only gives 20, above only gives 24, and both with a top of 23 gives 23,
// leaving 1 row below.
int Layouter::BaselineOf(const std::vector<char32_t>& cps, const Piece& piece) {
  TTF_Font* font = piece.face.font;
  const int ascent = TTF_FontAscent(font), height = TTF_FontHeight(font);
  if (piece.height <= height) return ascent;
  int top = INT_MIN, bottom = INT_MAX;
  for (size_t i = piece.begin; i < piece.end; ++i) {
    int miny = 0, maxy = 0;
    if (IsIgnorable(cps[i]) || TTF_GlyphMetrics32(font, cps[i], nullptr, nullptr, &miny, &maxy, nullptr) != 0)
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

void Layouter::AddPieces(const std::vector<char32_t>& cps, const Segment& seg, bool rtl, int run,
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
  // Right-to-left segments stay whole even with letter spacing: pieces are shaped separately, so
  // cutting would break the joins between Arabic letters.
  if (rtl || spacing_ == 0) {
    add(seg.begin, seg.end, false);
    return;
  }
  // Letter spacing places characters one by one; a combining mark or a joined sequence
  // stays with the character it belongs to.
  size_t start = seg.begin;
  // Runs to `seg.end` inclusive to flush the last cluster. For e, a combining acute and x, the
  // mark is skipped at 1, [0,2) is added at 2 and [2,3) at 3.
  for (size_t i = seg.begin + 1; i <= seg.end; ++i) {
    if (i < seg.end && (IsMark(cps[i]) || IsIgnorable(cps[i]) || cps[i] == 0x200D || cps[i - 1] == 0x200D))
      continue;
    add(start, i, true);
    start = i;
  }
}

Line Layouter::LayOutLine(const std::vector<char32_t>& cps, Range range, UBiDiLevel level) {
  Line line;
  std::vector<std::pair<Range, bool>> runs;  // visual order; bool: right to left
  if (range.end > range.begin) {
    const Utf16 text(cps, range.begin, range.end);
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(ubidi_openSized(text.size(), 0, &err), &ubidi_close);
    if (bidi) ubidi_setPara(bidi.get(), text.units.data(), text.size(), level, nullptr, &err);
    const int32_t count = bidi && U_SUCCESS(err) ? ubidi_countRuns(bidi.get(), &err) : 0;
    if (U_FAILURE(err) || count <= 0) {
      Log::Warn("Text: bidi analysis failed ({}); drawing in logical order", u_errorName(err));
      runs.push_back({range, level == 1});
    } else {
      for (int32_t i = 0; i < count; ++i) {
        int32_t start = 0, length = 0;
        const UBiDiDirection dir = ubidi_getVisualRun(bidi.get(), i, &start, &length);
        runs.push_back(
            {{text.cpAt[static_cast<size_t>(start)], text.cpAt[static_cast<size_t>(start + length)]},
             dir == UBIDI_RTL});
      }
    }
  }
  int runIndex = 0;
  for (const auto& [r, rtl] : runs) {
    std::vector<Segment> segments = SplitByFace(cps, r.begin, r.end);
    // Segments come in logical order but pieces are placed left to right, so in a right-to-left
    // run the first segment must come last.
    if (rtl) std::reverse(segments.begin(), segments.end());
    for (const Segment& seg : segments) AddPieces(cps, seg, rtl, runIndex++, line.pieces);
  }
  Place(line);
  return line;
}

// Gives pieces their x from left to right and finds the line's extent around its baseline. Spacing
// after the last piece does not count towards the width.
void Layouter::Place(Line& line) const {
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
    // Only the position is rounded, never the pen, so fractions do not pile up: widths of 10 with
    // a spacing of 0.4 start at 0, 10, 21 and 31.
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

// Baselines are evenly spaced by the primary font's line skip, whatever fallback faces a line
// holds: a skip of 30 at spacing 1.2 and a tallest rise of 24 give 24, 60, 96. The first loop must
// finish before the second, since alignment needs the final width. The pad is not added here; it
// travels in `layout.pad`.
void Layouter::Stack(Layout& layout) const {
  const int pitch = static_cast<int>(std::lround(TTF_FontLineSkip(primary_.font) * lineSpacing_));
  int above = 0;
  for (const Line& line : layout.lines) {
    above = std::max(above, line.above);
    layout.width = std::max(layout.width, line.width);
  }
  for (size_t i = 0; i < layout.lines.size(); ++i) {
    Line& line = layout.lines[i];
    line.baseline = above + static_cast<int>(i) * pitch;
    // A maximum rather than the last line's bottom, because with a small pitch an earlier, deeper
    // line can reach lower.
    layout.height = std::max(layout.height, line.baseline + line.below);
    const int slack = layout.width - line.width;
    line.x = align_ == TextStyle::Align::Center ? slack / 2 : align_ == TextStyle::Align::Right ? slack : 0;
  }
}

// The limit counts code points, not bytes. A tab becomes a single space, not a jump to a tab stop.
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

}  // namespace upshot::text_layout

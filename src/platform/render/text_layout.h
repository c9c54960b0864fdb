#pragma once
// Lays a text out for the text renderer: hard lines, wrapped greedily at ICU's line-break
// opportunities; each line cut into bidirectional runs (ICU's ubidi), each run into pieces by
// the face of the fallback chain that draws them, shaped and measured with SDL_ttf (HarfBuzz),
// placed by alignment and stacked by the faces' heights. Internal to render/.

#include "platform/render/font_library.h"
#include "platform/render/text_renderer.h"

#include <SDL_ttf.h>
#include <unicode/ubidi.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace upshot::text_layout {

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
  std::string script;    // ISO 15924 code for HarfBuzz
  int run = 0;           // pieces of one run share this index
  bool cluster = false;  // one character placed on its own (letter spacing)
  std::string utf8;
  int x = 0;      // left edge in the line
  int width = 0;  // of SDL_ttf's surface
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
  Layouter(FontLibrary& fonts, const TextStyle& style);

  bool Ready() const { return primary_.font != nullptr; }

  /// Whether some face of the chain draws `c`; without one it shows as a box.
  bool Provided(char32_t c) { return FirstProvider(c).has_value(); }

  /// Lays out the whole text: hard lines, wrapped when `wrap` and maxWidth is set.
  Layout LayOut(const std::vector<char32_t>& cps, bool wrap, bool singleLine);

  /// Width of code points [begin, end) of a piece shaped on their own.
  int MeasurePart(const std::vector<char32_t>& cps, const Piece& piece, size_t begin, size_t end);

  /// Sets what HarfBuzz needs for one run: SDL_ttf keeps both as state of the shared face.
  static void PrepareShaping(TTF_Font* font, bool rtl, const std::string& script);

  Face FaceFor(FontFamily family, int outline);

 private:
  static std::vector<Range> HardLines(const std::vector<char32_t>& cps, bool singleLine);

  static std::string Utf8Of(const std::vector<char32_t>& cps, size_t begin, size_t end);

  static size_t TrimEnd(const std::vector<char32_t>& cps, size_t begin, size_t end);

  const char* BreakLocale() const;

  /// Greedy wrapping at ICU's line-break opportunities; trailing spaces take no room.
  std::vector<Range> Wrap(const std::vector<char32_t>& cps, Range hard, UBiDiLevel level, int limit);

  /// The first face of the fallback chain that has a glyph for `c`.
  std::optional<Face> FirstProvider(char32_t c);

  /// The face that draws `c`: the first that has it, or the primary face (a box).
  Face ProviderOf(char32_t c) { return FirstProvider(c).value_or(primary_); }

  std::optional<Face> ChainFace(FontFamily family);

  struct Segment {
    size_t begin, end;
    Face face;
  };

  /// Splits one bidi run by face. A run the primary face covers stays whole (digits inside
  /// Arabic keep the Arabic face's look); otherwise each letter goes to the first face that
  /// has it, and spaces and punctuation stay with the face before them.
  std::vector<Segment> SplitByFace(const std::vector<char32_t>& cps, size_t begin, size_t end);

  static std::string ScriptName(const std::vector<char32_t>& cps, size_t begin, size_t end, bool rtl);

  std::pair<int, int> Measure(const Face& face, bool rtl, const std::string& script, const std::string& text);

  /// Where the baseline sits in SDL_ttf's surface of the piece. SDL_ttf moves everything
  /// down when a glyph rises above the face's ascent and grows the surface when one hangs
  /// below its descent, without saying which: glyph metrics tell the two apart.
  static int BaselineOf(const std::vector<char32_t>& cps, const Piece& piece);

  void AddPieces(const std::vector<char32_t>& cps, const Segment& seg, bool rtl, int run,
                 std::vector<Piece>& out);

  Line LayOutLine(const std::vector<char32_t>& cps, Range range, UBiDiLevel level);

  void Place(Line& line) const;

  void Stack(Layout& layout) const;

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

/// The code points of `utf8` as a label draws them: at most kMaxCodePoints (a warning says when
/// the rest is dropped), tabs as spaces.
std::vector<char32_t> Decode(std::string_view utf8);

}  // namespace upshot::text_layout

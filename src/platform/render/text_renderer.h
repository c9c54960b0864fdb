#pragma once
// Turns UI text into pixels: picks the face per script, splits mixed Arabic/Latin lines into
// single-direction runs (SDL_ttf shapes a run but never reorders a line), wraps paragraphs at
// word boundaries and draws an optional outline. Surfaces only, so it works without a window.

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/font_library.h"
#include "platform/common/math.h"

struct SDL_Surface;

namespace upshot {

/// How a text is drawn. Sizes are in pixels of the produced surface.
struct TextStyle {
  FontFamily family = FontFamily::Latin;  ///< face of the language in force (see GuessFamily)
  int pixelSize = 32;  ///< em size, clamped into 1..FontLibrary::kMaxPixelSize
  Color color = Color::White();
  /// Extra pixels between neighbouring characters; not applied inside right-to-left runs,
  /// whose letters join. Characters are then placed one by one, without pair kerning.
  float letterSpacing = 0;
  /// 0: no wrapping (only line breaks in the text start new lines). Otherwise lines break at
  /// word boundaries (between any two CJK characters) to keep the surface this wide or less;
  /// a single word wider than this keeps a line of its own.
  int maxWidth = 0;
  /// Placement of each line inside the widest one. Literal: Left is left in Arabic too.
  enum class Align { Left, Center, Right } align = Align::Left;
  float lineSpacing = 1.0f;  ///< distance between baselines, in the face's line heights
  /// Forces a right-to-left paragraph; otherwise the first strong character decides.
  bool rightToLeft = false;
  bool outline = false;  ///< a dark rim for readability over the game
  int outlineSize = 0;   ///< rim width in px, clamped into 0..FontLibrary::kMaxOutline;
                         ///< the surface grows by it on every side
  Color outlineColor = Color::Hex(0x000000);
};

/// One single-direction, single-face piece of a laid-out line.
struct TextRun {
  std::string utf8;  ///< the run's text, in logical order
  bool rightToLeft = false;
  FontFamily face = FontFamily::Latin;  ///< family whose face shapes the run
  int line = 0;                         ///< line index, top line 0
  int x = 0;                            ///< left edge in the rendered surface, px
  int width = 0;                        ///< px, letter spacing inside the run included
};

/// How much room a text takes, in px of its rendered surface.
struct TextExtent {
  int width = 0, height = 0;
  /// Rows of the highest and lowest ink from the surface's top (the glyphs' own boxes): a
  /// face's line may be far taller than its letters.
  int inkTop = 0, inkBottom = 0;
};

/// The family a text of unknown language needs: Arabic if it holds an Arabic letter, else
/// Chinese if it holds a CJK character, else Latin.
FontFamily GuessFamily(std::string_view utf8);

/// Lays out and renders UI text with the faces of a FontLibrary, which must outlive it.
/// Invalid UTF-8 is drawn as U+FFFD, one per maximal invalid sequence. Main thread only.
class TextRenderer {
 public:
  explicit TextRenderer(FontLibrary& fonts);

  /// Width in px of the text laid out without wrapping (the label's preferred width): the
  /// widest of its lines, outline padding included. Equals Render's width when maxWidth is 0.
  int MeasureWidth(std::string_view utf8, const TextStyle& style);
  /// The surface Render would make (wrapped at maxWidth when set) and where in it the letters'
  /// ink lies; all zero when it would draw nothing.
  TextExtent MeasureExtent(std::string_view utf8, const TextStyle& style);
  /// The characters of the text that no face of the fallback chain has: they draw as boxes.
  /// Controls, line breaks and spaces are never counted; each character is listed once.
  std::vector<char32_t> MissingGlyphs(std::string_view utf8, const TextStyle& style);

  /// Renders the text into a new ARGB8888 surface with straight (not premultiplied) alpha,
  /// ready for SDL_BLENDMODE_BLEND. The caller owns it (SDL_FreeSurface). nullptr when the
  /// text draws nothing (empty) or no font is usable.
  SDL_Surface* Render(std::string_view utf8, const TextStyle& style);

  /// The x in px of each code point's left edge, the text laid out as one line (line breaks
  /// take no room), in the surface Render would make for it. One entry per code point of the
  /// input, invalid sequences counted as their U+FFFD. Exact under letter spacing (characters
  /// are then placed one by one), else within about a pixel; inside Arabic runs an estimate,
  /// since joined letters have no edges of their own.
  std::vector<int> CharacterOffsets(std::string_view utf8, const TextStyle& style);

  /// The runs of every line, left to right in visual order, as Render places them.
  std::vector<TextRun> LayoutRuns(std::string_view utf8, const TextStyle& style);

 private:
  FontLibrary& fonts_;
};

}  // namespace upshot

#pragma once
// A UI text label. It renders again only when its text, font or size changes.

#include "platform/render/drawable.h"

#include <optional>
#include <string>
#include <vector>

namespace upshot {

struct TextStyle;
struct TextExtent;

/// The writing system of the language in force: it picks the font and the text direction.
enum class TextScript { Latin, Chinese, Arabic };

class UiLabel final : public Drawable {
 public:
  UiLabel() : Drawable(Space::InLayer) {}

  enum class Align { Left, Center, Right };

  /// Canvas units (the reference resolution is 1080 x 1920).
  float fontSize = 48;
  Color color = Color::White();
  Align align = Align::Center;
  /// Wraps at the rectangle's width instead of running on one line.
  bool wrap = false;
  /// Extra canvas units between characters (Latin and Chinese; Arabic letters keep joining).
  float letterSpacing = 0;
  bool outline = true;
  Color outlineColor = Color::Hex(0x1b1030, 0.85f);
  bool raycastTarget = false;
  /// Draws this label in its own script whatever the language in force (a language's own
  /// name in a language picker); empty = the language's script.
  std::optional<TextScript> scriptOverride;

  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  /// The width in canvas units that the text needs on one line (line breaks still start new
  /// lines; the widest counts) at fontSize, with letterSpacing, in the font of scriptOverride
  /// or else the language script in force. The outline's rim is not counted. 0 for no text.
  float PreferredWidth() const;
  /// How much room the text takes as drawn, in canvas units: wrapped at `wrapWidth` when wrap
  /// is on (the rectangle's width); the outline's rim is not counted. All zero for no text.
  TextExtent Extent(float wrapWidth) const;
  /// The characters of the text that no installed face has (they would show as boxes).
  std::vector<char32_t> MissingGlyphs() const;
  /// The script the label is drawn in: its override, else the language's.
  TextScript Script() const { return scriptOverride.value_or(languageScript_); }
  /// Bumped whenever what the label shows changes; the renderer re-renders on a change.
  uint32_t Version() const { return version_; }
  /// Change the size (canvas units; negative counts as 0) or the spacing; the version moves
  /// only when the value changes. Write the fields through these so the renderer notices.
  void SetFontSize(float size);
  void SetLetterSpacing(float spacing);
  /// Text direction is chosen from the language in force; every label re-renders when it changes.
  static void SetLanguageScript(TextScript script);

  void Draw(DrawContext& ctx) override;

  static TextScript LanguageScript() { return languageScript_; }
  static uint32_t LanguageVersion() { return languageVersion_; }

 private:
  TextStyle MeasureStyle(float* k) const;

  std::string text_;
  uint32_t version_ = 0;
  static inline TextScript languageScript_ = TextScript::Latin;
  static inline uint32_t languageVersion_ = 0;
};

}  // namespace upshot

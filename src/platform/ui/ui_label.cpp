#include "platform/ui/ui_label.h"

#include "platform/render/font_library.h"
#include "platform/common/log.h"
#include "platform/render/text_renderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace upshot {
namespace {

/// One measuring renderer for every label, made on first use and never destroyed. It holds
/// its own SDL_ttf reference (the library counts them), so that another font library quitting
/// SDL_ttf, or static destruction at exit, cannot close the faces under it.
TextRenderer& Measurer() {
  static TextRenderer* renderer = [] {
    if (TTF_Init() != 0) Log::Error("Text: TTF_Init failed ({}); labels measure as empty", TTF_GetError());
    static FontLibrary* fonts = new FontLibrary();
    return new TextRenderer(*fonts);
  }();
  return *renderer;
}

FontFamily FamilyOf(TextScript script) {
  switch (script) {
    case TextScript::Chinese: return FontFamily::Chinese;
    case TextScript::Arabic: return FontFamily::Arabic;
    case TextScript::Latin: break;
  }
  return FontFamily::Latin;
}

}  // namespace

void UiLabel::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  ++version_;
}

void UiLabel::SetFontSize(float size) {
  if (!(size >= 0)) size = 0;  // a negative or NaN size shows nothing rather than failing later
  if (size == fontSize) return;
  fontSize = size;
  ++version_;
}

void UiLabel::SetLetterSpacing(float spacing) {
  if (!std::isfinite(spacing)) spacing = 0;
  if (spacing == letterSpacing) return;
  letterSpacing = spacing;
  ++version_;
}

void UiLabel::SetLanguageScript(TextScript script) {
  if (script == languageScript_) return;
  languageScript_ = script;
  ++languageVersion_;
}

/// The style a label is measured with: canvas units are the pixels of the reference
/// resolution, so measuring at the font size in pixels gives canvas units directly. Integer
/// font sizes are measured exactly; a fractional size is measured at the nearest whole size
/// and the result scaled by `*k`.
TextStyle UiLabel::MeasureStyle(float* k) const {
  const int px = std::max(1, static_cast<int>(std::lround(fontSize)));
  *k = fontSize / static_cast<float>(px);
  const TextScript script = Script();
  TextStyle style;
  style.family = FamilyOf(script);
  style.pixelSize = px;
  style.letterSpacing = letterSpacing / *k;
  style.rightToLeft = script == TextScript::Arabic;
  return style;
}

float UiLabel::PreferredWidth() const {
  if (text_.empty() || !(fontSize > 0)) return 0;
  float k = 1;
  const TextStyle style = MeasureStyle(&k);
  return static_cast<float>(Measurer().MeasureWidth(text_, style)) * k;
}

TextExtent UiLabel::Extent(float wrapWidth) const {
  if (text_.empty() || !(fontSize > 0)) return {};
  float k = 1;
  TextStyle style = MeasureStyle(&k);
  if (wrap) style.maxWidth = std::max(1, static_cast<int>(std::lround(wrapWidth / k)));
  TextExtent e = Measurer().MeasureExtent(text_, style);
  const auto scaled = [k](int v) { return static_cast<int>(std::lround(static_cast<float>(v) * k)); };
  return {scaled(e.width), scaled(e.height), scaled(e.inkTop), scaled(e.inkBottom)};
}

std::vector<char32_t> UiLabel::MissingGlyphs() const {
  if (text_.empty()) return {};
  float k = 1;
  return Measurer().MissingGlyphs(text_, MeasureStyle(&k));
}

}  // namespace upshot

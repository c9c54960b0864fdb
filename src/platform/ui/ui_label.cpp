#include "platform/ui/ui_label.h"

#include "platform/common/log.h"
#include "platform/render/draw_batch.h"
#include "platform/render/draw_context.h"
#include "platform/render/font_library.h"
#include "platform/render/text_renderer.h"
#include "platform/render/text_textures.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_canvas.h"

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
    case TextScript::Chinese:
      return FontFamily::Chinese;
    case TextScript::Arabic:
      return FontFamily::Arabic;
    case TextScript::Latin:
      break;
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

namespace {

TextStyle::Align ToStyleAlign(UiLabel::Align align) {
  switch (align) {
    case UiLabel::Align::Left:
      return TextStyle::Align::Left;
    case UiLabel::Align::Right:
      return TextStyle::Align::Right;
    case UiLabel::Align::Center:
      break;
  }
  return TextStyle::Align::Center;
}

/// The label's text as rendered for `rt`'s size on screen: rendered again only when what it is
/// rendered from changed. nullptr when it shows nothing (scaled to nothing, a tiny font).
const TextTexture* RenderedText(const UiLabel& label, const RectTransform& rt, TextTextures& texts) {
  const UiCanvas* canvas = rt.Canvas();
  const float canvasScale = canvas ? canvas->ScaleFactor() : 1.0f;
  const Vec2 scale = rt.CumulativeScale();
  if (scale.x == 0 || scale.y == 0) return nullptr;
  const TextScript script = label.scriptOverride.value_or(UiLabel::LanguageScript());

  TextKey key;
  key.version = label.Version();
  key.languageVersion = UiLabel::LanguageVersion();
  key.pixelSize = static_cast<int>(std::lround(label.fontSize * canvasScale));
  if (key.pixelSize < 1) return nullptr;
  key.pixelSize = std::min(key.pixelSize, FontLibrary::kMaxPixelSize);
  key.wrapWidth =
      label.wrap ? std::max(1, static_cast<int>(std::lround(std::fabs(rt.ScreenRect().width / scale.x)))) : 0;
  key.hasOutline = label.outline;
  key.outline = label.outline ? std::max(1, static_cast<int>(std::lround(key.pixelSize * 0.08f))) : 0;
  key.family = static_cast<int>(FamilyOf(script));
  key.align = static_cast<int>(label.align);
  key.letterSpacing = label.letterSpacing * canvasScale;
  key.color = {label.color.r, label.color.g, label.color.b, 1};
  key.outlineColor = label.outlineColor;
  if (const TextTexture* kept = texts.Find(label, key)) return kept;

  TextStyle style;
  style.family = FamilyOf(script);
  style.pixelSize = key.pixelSize;
  style.color = key.color;
  style.letterSpacing = key.letterSpacing;
  style.maxWidth = key.wrapWidth;
  style.align = ToStyleAlign(label.align);
  style.rightToLeft = script == TextScript::Arabic;
  style.outline = label.outline;
  style.outlineSize = key.outline;
  style.outlineColor = label.outlineColor;
  return texts.Render(label, key, label.Text(), style);
}

}  // namespace

void UiLabel::Draw(DrawContext& ctx) {
  const RectTransform* rt = Owner().GetComponent<RectTransform>();
  if (!rt || Text().empty() || color.a <= 0) return;
  const TextTexture* entry = RenderedText(*this, *rt, ctx.texts);
  if (!entry || !entry->texture) return;
  Rect r;
  bool mirrorX = false, mirrorY = false;
  const Basis basis = rt->ScreenBasis(&r, &mirrorX, &mirrorY);
  // The text is rendered at the unscaled size and stretched by the elements' scale, so a
  // popping panel does not render its texts again every frame.
  const Vec2 scale = rt->CumulativeScale();
  const float w = entry->width * std::fabs(scale.x), h = entry->height * std::fabs(scale.y);
  float x = 0;
  switch (align) {
    case Align::Left:
      x = 0;
      break;
    case Align::Center:
      x = (r.width - w) * 0.5f;
      break;
    case Align::Right:
      x = r.width - w;
      break;
  }
  const float y = (r.height - h) * 0.5f;
  Uv uv;
  if (mirrorX) std::swap(uv.left, uv.right);
  if (mirrorY) std::swap(uv.bottom, uv.top);
  ctx.batch.Use(entry->texture, SDL_BLENDMODE_BLEND);
  ctx.batch.Quad(basis, x, y, x + w, y + h, uv, ToSdl({ctx.dim, ctx.dim, ctx.dim, color.a}));
}

}  // namespace upshot

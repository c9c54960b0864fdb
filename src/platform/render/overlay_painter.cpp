/*
 * Paints an overlay's boxes and centred labels in list order, so later shapes cover earlier ones.
 * Each Draw stamps the label textures it uses with its frame number, making those it lacks, and
 * ends by freeing the ones left unstamped. The textures belong to one SDL renderer, so a change of
 * renderer empties the store first.
 */
#include "platform/render/overlay_painter.h"

#include "platform/render/text_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace upshot {
namespace {

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); }

bool SameColor(const Color& a, const Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

OverlayPainter::~OverlayPainter() { Clear(); }

// Must run while the renderer that made the textures still exists, because SDL destroys a
// renderer's textures along with it.
void OverlayPainter::Clear() {
  for (Text& t : texts_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  texts_.clear();
  owner_ = nullptr;
}

const OverlayPainter::Text* OverlayPainter::TextFor(SDL_Renderer* sdl, TextRenderer& text,
                                                    const OverlayShape& shape, int pixelSize) {
  for (Text& t : texts_)
    if (t.pixelSize == pixelSize && SameColor(t.color, shape.textColor) && t.text == shape.text) {
      t.lastDrawn = frame_;
      return &t;
    }
  TextStyle style;
  style.family = GuessFamily(shape.text);
  style.pixelSize = pixelSize;
  style.color = shape.textColor;
  SDL_Surface* surface = text.Render(shape.text, style);
  if (!surface) return nullptr;
  Text made{shape.text,
            pixelSize,
            shape.textColor,
            SDL_CreateTextureFromSurface(sdl, surface),
            static_cast<float>(surface->w),
            static_cast<float>(surface->h),
            frame_};
  SDL_FreeSurface(surface);
  // A failed text is not kept, so it is tried again on the next frame.
  if (!made.texture) return nullptr;
  SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
  texts_.push_back(std::move(made));
  // The pointer holds only until texts_ next changes; Draw uses it before asking for another.
  return &texts_.back();
}

void OverlayPainter::Draw(SDL_Renderer* sdl, TextRenderer& text, const ScreenOverlay& overlay, Vec2 screen,
                          Vec2 scale) {
  if (!sdl) return;
  if (owner_ != sdl) Clear();  // textures of another renderer (an offscreen one resized)
  owner_ = sdl;
  // Advanced before any lookup, so that the stamps match in the sweep at the end.
  ++frame_;
  overlay.ShapesInto(screen, shapes_);
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  for (const OverlayShape& s : shapes_) {
    // Screen pixels with y up to output pixels with y down.
    const SDL_FRect rect{s.min.x * scale.x, (screen.y - s.min.y - s.size.y) * scale.y, s.size.x * scale.x,
                         s.size.y * scale.y};
    if (s.fill.a > 0) {
      SDL_SetRenderDrawColor(sdl, Channel(s.fill.r), Channel(s.fill.g), Channel(s.fill.b), Channel(s.fill.a));
      SDL_RenderFillRectF(sdl, &rect);
    }
    if (s.text.empty() || s.textHeight <= 0) continue;
    // Rendered at output size rather than stretched: a height of 20 at scale 1.5 asks for 30 px.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(s.textHeight * scale.y)));
    const Text* t = TextFor(sdl, text, s, pixelSize);
    if (!t) continue;
    // Centred at its own size, never shrunk: an 80 px text in a 200 px box starts 60 px in, and a
    // wider one sticks out equally on both sides.
    const SDL_FRect at{rect.x + (rect.w - t->w) / 2, rect.y + (rect.h - t->h) / 2, t->w, t->h};
    SDL_RenderCopyF(sdl, t->texture, nullptr, &at);
  }
  // Texts not drawn this frame (a countdown's last number, an advert closed) go.
  std::erase_if(texts_, [&](const Text& t) {
    if (t.lastDrawn == frame_) return false;
    SDL_DestroyTexture(t.texture);
    return true;
  });
}

}  // namespace upshot

/*
 * Walks the shapes in order, so later ones cover earlier ones: each gets its fill, then its text
 * centred on top. Text passes from surface to texture and is freed within the same iteration, so
 * nothing is kept between calls.
 */
#include "platform/render/overlay_painter.h"

#include "platform/render/text_renderer.h"

#include <SDL.h>

#include <cmath>

namespace upshot {
namespace {

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); }

}  // namespace

void DrawOverlayShapes(SDL_Renderer* sdl, TextRenderer& text, const std::vector<OverlayShape>& shapes,
                       Vec2 screen, Vec2 scale) {
  if (!sdl) return;
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  // On a 600 px high screen at scale 2, a shape with min.y 100 and height 50 gets its top edge at
  // (600 - 100 - 50) * 2 = 900.
  for (const OverlayShape& s : shapes) {
    // Screen pixels with y up to output pixels with y down.
    const SDL_FRect rect{s.min.x * scale.x, (screen.y - s.min.y - s.size.y) * scale.y, s.size.x * scale.x,
                         s.size.y * scale.y};
    if (s.fill.a > 0) {
      SDL_SetRenderDrawColor(sdl, Channel(s.fill.r), Channel(s.fill.g), Channel(s.fill.b), Channel(s.fill.a));
      SDL_RenderFillRectF(sdl, &rect);
    }
    if (s.text.empty() || s.textHeight <= 0) continue;
    TextStyle style;
    style.family = GuessFamily(s.text);
    // Sized in output pixels, so the copy below is drawn unstretched.
    style.pixelSize = std::max(1, static_cast<int>(std::lround(s.textHeight * scale.y)));
    style.color = s.textColor;
    SDL_Surface* surface = text.Render(s.text, style);
    if (!surface) continue;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl, surface);
    const float w = static_cast<float>(surface->w), h = static_cast<float>(surface->h);
    SDL_FreeSurface(surface);
    if (!texture) continue;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Text larger than its shape overhangs equally on both sides; nothing clips it here.
    const SDL_FRect at{rect.x + (rect.w - w) / 2, rect.y + (rect.h - h) / 2, w, h};
    SDL_RenderCopyF(sdl, texture, nullptr, &at);
    SDL_DestroyTexture(texture);
  }
}

}  // namespace upshot

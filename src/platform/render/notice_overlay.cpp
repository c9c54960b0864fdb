/*
 * Paints an opaque band with centred text through the renderer's native SDL handle. The fonts are
 * created at the first non-empty text, and the rasterized text is kept as a texture between calls,
 * so an unchanged notice costs one fill and one copy.
 */
#include "platform/render/notice_overlay.h"

#include <SDL.h>

#include <algorithm>

#include "platform/render/font_library.h"
#include "platform/render/renderer.h"
#include "platform/render/text_renderer.h"

namespace upshot {
namespace {

constexpr float kTextShare = 0.025f;  // of the frame's height
constexpr int kPadding = 8;

}  // namespace

NoticeOverlay::NoticeOverlay() = default;

NoticeOverlay::~NoticeOverlay() {
  // SDL_DestroyRenderer frees its textures too, so this object must go before the renderer it drew
  // with.
  if (texture_) SDL_DestroyTexture(texture_);
}

void NoticeOverlay::Draw(Renderer& renderer, std::string_view text) {
  if (text.empty()) return;
  const Vec2 size = renderer.OutputSize();
  if (!text_) {
    fonts_ = std::make_unique<FontLibrary>();
    text_ = std::make_unique<TextRenderer>(*fonts_);
  }
  // A failed render leaves `texture_` null, so the next call tries again even for the same text.
  if (text != shown_ || !texture_) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    TextStyle style;
    style.family = GuessFamily(text);
    // A frame 1080 px high gives 27 px text; below 480 px the floor of 12 takes over.
    style.pixelSize = std::max(12, static_cast<int>(size.y * kTextShare));
    style.maxWidth = std::max(1, static_cast<int>(size.x) - 2 * kPadding);
    style.align = TextStyle::Align::Center;
    if (SDL_Surface* surface = text_->Render(text, style)) {
      texture_ = SDL_CreateTextureFromSurface(renderer.Native(), surface);
      width_ = surface->w;
      height_ = surface->h;
      SDL_FreeSurface(surface);
    }
    shown_ = std::string(text);
  }
  SDL_Renderer* sdl = renderer.Native();
  const SDL_Rect band{0, 0, static_cast<int>(size.x), height_ + 2 * kPadding};
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl, 140, 20, 20, 255);
  SDL_RenderFillRect(sdl, &band);
  if (texture_) {
    const SDL_Rect at{(band.w - width_) / 2, kPadding, width_, height_};
    SDL_RenderCopy(sdl, texture_, nullptr, &at);
  }
}

}  // namespace upshot

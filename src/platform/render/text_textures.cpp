/*
 * Keeps one rendered texture per owner, stored under the owner's address. A caller tries Find
 * first and calls Render when it returns nullptr; both stamp the entry with the current frame.
 * EndFrame advances that frame count and periodically drops entries whose stamp is old.
 */
#include "platform/render/text_textures.h"

#include "platform/common/log.h"
#include "platform/render/font_library.h"
#include "platform/render/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace upshot {
namespace {

/// Texts not drawn for this many frames are freed.
constexpr uint64_t kUnusedFrames = 120;

}  // namespace

TextTextures::TextTextures(SDL_Renderer* sdl) : sdl_(sdl) {}

TextTextures::~TextTextures() {
  Reset(nullptr);
  // text_ refers to the library in fonts_, so it goes first.
  text_.reset();
  fonts_.reset();
}

void TextTextures::Reset(SDL_Renderer* sdl) {
  for (auto& [owner, entry] : entries_)
    if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
  entries_.clear();
  sdl_ = sdl;
}

TextRenderer& TextTextures::Text() {
  if (!text_) {
    // SDL_ttf stays initialised for the rest of the process: label measuring keeps fonts of
    // its own open for the whole run, and the last TTF_Quit would pull them from under it.
    if (TTF_Init() != 0) Log::Error("TTF_Init failed ({}); text will not be drawn", TTF_GetError());
    fonts_ = std::make_unique<FontLibrary>();
    text_ = std::make_unique<TextRenderer>(*fonts_);
  }
  return *text_;
}

const TextTexture* TextTextures::Find(const Object& owner, const TextKey& key) {
  // Creates an entry if the owner has none, which Render then fills.
  Entry& entry = entries_[&owner];
  entry.lastDrawn = frame_;
  return entry.owner == owner.GetHandle() && entry.key == key ? &entry.texture : nullptr;
}

const TextTexture* TextTextures::Render(const Object& owner, const TextKey& key, const std::string& text,
                                        const TextStyle& style) {
  Entry& entry = entries_[&owner];
  if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
  entry = {};
  entry.owner = owner.GetHandle();
  entry.key = key;
  entry.lastDrawn = frame_;
  ++renders_;
  SDL_Surface* surface = Text().Render(text, style);
  // An empty result stays cached under its key, so Find returns it and the text is not rendered
  // again every frame.
  if (!surface) return &entry.texture;
  entry.texture.texture = SDL_CreateTextureFromSurface(sdl_, surface);
  entry.texture.width = surface->w;
  entry.texture.height = surface->h;
  SDL_FreeSurface(surface);
  if (entry.texture.texture) {
    SDL_SetTextureBlendMode(entry.texture.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture.texture, SDL_ScaleModeLinear);
  }
  return &entry.texture;
}

void TextTextures::EndFrame() {
  ++frame_;
  if (frame_ % kUnusedFrames != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Sweeps run every 120 frames, so an entry can outlive the limit: one last drawn at frame 120
    // is exactly 120 old at frame 240, stays, and goes at 360.
    if (frame_ - it->second.lastDrawn > kUnusedFrames) {
      if (it->second.texture.texture) SDL_DestroyTexture(it->second.texture.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace upshot

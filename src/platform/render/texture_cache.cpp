#include "platform/render/texture_cache.h"

#include "platform/common/log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace upshot {
namespace {

constexpr uint64_t kSweepEvery = 60;

uint64_t Key(uint32_t id, int width, int height) {
  return (uint64_t{id} << 32) | (static_cast<uint64_t>(width) << 16) | static_cast<uint64_t>(height);
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::filesystem::path spriteDir)
    : renderer_(renderer), spriteDir_(std::move(spriteDir)) {
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
    int limit = std::min(info.max_texture_width > 0 ? info.max_texture_width : kMaxSize,
                         info.max_texture_height > 0 ? info.max_texture_height : kMaxSize);
    maxSize_ = std::clamp(limit, 8, kMaxSize);
  }
}

TextureCache::~TextureCache() { Clear(); }

int TextureCache::RoundSize(int px) {
  if (px <= 8) return 8;
  if (px >= kMaxSize) return kMaxSize;
  // Eight steps per octave: a sprite scaled smoothly from 0 to 1000 px loads about 40 sizes.
  int step = std::max(8, static_cast<int>(std::bit_floor(static_cast<unsigned>(px))) / 8);
  return std::min(kMaxSize, (px + step - 1) / step * step);
}

float TextureCache::Aspect(Sprite sprite) const {
  auto it = aspects_.find(sprite.Id());
  return it == aspects_.end() ? 1.0f : it->second;
}

const SpriteTexture* TextureCache::Get(Sprite sprite, int width, int height) {
  if (!sprite || !renderer_) return nullptr;
  if (missing_.count(sprite.Id()) != 0) {
    static const Sprite placeholder = Sprite::Named("placeholder");
    if (sprite == placeholder) return Checker();
    return Get(placeholder, width, height);
  }
  return GetLoaded(sprite, width, height);
}

const SpriteTexture* TextureCache::GetLoaded(Sprite sprite, int width, int height) {
  width = std::clamp(width, 1, maxSize_);
  height = std::clamp(height, 1, maxSize_);
  auto known = aspects_.find(sprite.Id());
  // Rasterizing keeps the picture's shape and fits it inside the asked box, so ask for a box
  // of the picture's shape that covers the drawn one: a stretched sprite stays sharp.
  auto cover = [&](float aspect, int* w, int* h) {
    *w = RoundSize(std::max(width, static_cast<int>(std::ceil(height * aspect))));
    *h = RoundSize(std::max(height, static_cast<int>(std::ceil(width / aspect))));
  };
  int w = RoundSize(width), h = RoundSize(height);
  if (known != aspects_.end()) cover(known->second, &w, &h);

  uint64_t key = Key(sprite.Id(), w, h);
  if (auto it = textures_.find(key); it != textures_.end()) {
    it->second.lastUsed = frame_;
    return &it->second.tex;
  }

  const std::filesystem::path file = spriteDir_ / (sprite.Name() + ".svg");
  Entry entry;
  entry.lastUsed = frame_;
  entry.tex.texture = Rasterize(file, w, h, &entry.tex.width, &entry.tex.height);
  if (entry.tex.texture && known == aspects_.end()) {
    // First sight of this sprite: now that its shape is known, make the covering size.
    float aspect = static_cast<float>(entry.tex.width) / static_cast<float>(entry.tex.height);
    aspects_[sprite.Id()] = aspect;
    int cw = 0, ch = 0;
    cover(aspect, &cw, &ch);
    if (cw != w || ch != h) {
      SDL_DestroyTexture(entry.tex.texture);
      w = cw;
      h = ch;
      key = Key(sprite.Id(), w, h);
      if (auto it = textures_.find(key); it != textures_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.tex;
      }
      entry.tex.texture = Rasterize(file, w, h, &entry.tex.width, &entry.tex.height);
    }
  }
  if (!entry.tex.texture) {
    Log::Warn("sprite \"{}\" is missing or unreadable ({}): drawing the placeholder", sprite.Name(),
              file.string());
    missing_.insert(sprite.Id());
    return Get(sprite, width, height);
  }
  return &textures_.emplace(key, entry).first->second.tex;
}

SDL_Texture* TextureCache::Rasterize(const std::filesystem::path& file, int width, int height, int* outW,
                                     int* outH) {
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // SDL_image leaks a little on text that is no SVG at all; such a file is refused here.
  if (!in.good() && !in.eof()) return nullptr;
  if (text.find("<svg") == std::string::npos) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  if (!rw) return nullptr;
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  if (!surface) return nullptr;
  ++loads_;
  SDL_Texture* texture = nullptr;
  if (surface->w > 0 && surface->h > 0) {
    texture = SDL_CreateTextureFromSurface(renderer_, surface);
    *outW = surface->w;
    *outH = surface->h;
  }
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

const SpriteTexture* TextureCache::Checker() {
  if (checker_.texture) return &checker_;
  // Without even the placeholder file, a magenta and black checker still shows where a sprite
  // is missing.
  constexpr int kSize = 64, kCell = 16;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  for (int y = 0; y < kSize; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < kSize; ++x) row[x] = ((x / kCell + y / kCell) % 2 == 0) ? 0xffff00ffu : 0xff000000u;
  }
  checker_.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (!checker_.texture) return nullptr;
  ++loads_;
  checker_.width = checker_.height = kSize;
  SDL_SetTextureBlendMode(checker_.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(checker_.texture, SDL_ScaleModeNearest);
  return &checker_;
}

void TextureCache::EndFrame() {
  ++frame_;
  if (frame_ % kSweepEvery != 0) return;
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > kUnusedFrames) {
      SDL_DestroyTexture(it->second.tex.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::Clear() {
  for (auto& [key, entry] : textures_) SDL_DestroyTexture(entry.tex.texture);
  textures_.clear();
  missing_.clear();
  if (checker_.texture) SDL_DestroyTexture(checker_.texture);
  checker_ = {};
}

void TextureCache::SetSpriteDir(std::filesystem::path spriteDir) {
  Clear();
  aspects_.clear();
  spriteDir_ = std::move(spriteDir);
}

}  // namespace upshot

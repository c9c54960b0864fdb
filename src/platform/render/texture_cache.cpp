#include "platform/render/texture_cache.h"

#include "platform/common/log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <regex>
#include <iterator>
#include <string>

namespace upshot {
namespace {

constexpr uint64_t kSweepEvery = 60;

uint64_t Key(uint32_t id, int side) { return (uint64_t{id} << 32) | static_cast<uint64_t>(side); }

/// The size step after `size`: 8, 12, 16, 24, 32, 48 ...
int NextSize(int size) { return std::has_single_bit(static_cast<unsigned>(size)) ? size * 3 / 2 : size * 4 / 3; }

size_t TextureBytes(const SpriteTexture& tex) {
  return static_cast<size_t>(tex.width) * static_cast<size_t>(tex.height) * 4;
}

std::string Attribute(const std::string& tag, const char* name) {
  const std::regex re(std::string("\\s") + name + "\\s*=\\s*\"([^\"]*)\"");
  std::smatch m;
  return std::regex_search(tag, m, re) ? m[1].str() : std::string();
}

/// Whether the picture is one rectangle of one opaque fill covering the whole of it: drawn at
/// any size it is the same colour everywhere, so the smallest texture stretched shows it.
bool IsOnePlainRectangle(const std::string& svg) {
  static const char* kOther[] = {"<circle", "<ellipse", "<path", "<polygon", "<polyline", "<line", "<image",
                                 "<text", "<use", "<g", "Gradient", "<pattern", "<filter", "stroke", "opacity",
                                 "transform", "rx="};
  for (const char* other : kOther)
    if (svg.find(other) != std::string::npos) return false;
  const size_t rect = svg.find("<rect");
  if (rect == std::string::npos || svg.find("<rect", rect + 1) != std::string::npos) return false;
  const size_t root = svg.find("<svg");
  const std::string rootTag = svg.substr(root, svg.find('>', root) - root);
  const std::string rectTag = svg.substr(rect, svg.find('>', rect) - rect);
  auto zero = [](const std::string& v) { return v.empty() || v == "0"; };
  const std::string w = Attribute(rootTag, "width"), h = Attribute(rootTag, "height");
  return zero(Attribute(rectTag, "x")) && zero(Attribute(rectTag, "y")) && !w.empty() &&
         Attribute(rectTag, "width") == w && Attribute(rectTag, "height") == h;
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
  int size = 8;
  while (size < px && size < kMaxSize) size = NextSize(size);
  return std::min(size, kMaxSize);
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

TextureCache::Entry* TextureCache::FindAtLeast(uint32_t id, int side) {
  for (int s = side; s <= side * kMaxShrink && s <= kMaxSize; s = NextSize(s))
    if (auto it = textures_.find(Key(id, s)); it != textures_.end()) return &it->second;
  return nullptr;
}

const SpriteTexture* TextureCache::GetLoaded(Sprite sprite, int width, int height) {
  const uint32_t id = sprite.Id();
  width = std::clamp(width, 1, maxSize_);
  height = std::clamp(height, 1, maxSize_);
  // Rasterizing keeps the picture's shape and fits it inside the asked box, so the longer side
  // is chosen for a picture of its shape that covers the drawn box: a stretched sprite stays
  // sharp.
  auto sideFor = [&](float aspect) {
    if (flat_.count(id) != 0) return 8;
    const float w = std::max(static_cast<float>(width), static_cast<float>(height) * aspect);
    const float h = std::max(static_cast<float>(height), static_cast<float>(width) / aspect);
    return std::min(maxSize_, RoundSize(static_cast<int>(std::ceil(std::max(w, h)))));
  };
  auto known = aspects_.find(id);
  int side = known != aspects_.end() ? sideFor(known->second) : std::min(maxSize_, RoundSize(std::max(width, height)));
  if (Entry* found = FindAtLeast(id, side)) {
    found->lastUsed = frame_;
    return &found->tex;
  }

  const std::filesystem::path file = spriteDir_ / (sprite.Name() + ".svg");
  Entry entry;
  entry.lastUsed = frame_;
  entry.tex.texture = Rasterize(id, file, side, &entry.tex.width, &entry.tex.height);
  if (entry.tex.texture && known == aspects_.end()) {
    // First sight of this sprite: now that its shape is known, make the covering size.
    const float aspect = static_cast<float>(entry.tex.width) / static_cast<float>(entry.tex.height);
    aspects_[id] = aspect;
    const int covering = sideFor(aspect);
    if (covering != side) {
      SDL_DestroyTexture(entry.tex.texture);
      entry.tex.texture = nullptr;
      side = covering;
      if (Entry* found = FindAtLeast(id, side)) {
        found->lastUsed = frame_;
        return &found->tex;
      }
      entry.tex.texture = Rasterize(id, file, side, &entry.tex.width, &entry.tex.height);
    }
  }
  if (!entry.tex.texture) {
    Log::Warn("sprite \"{}\" is missing or unreadable ({}): drawing the placeholder", sprite.Name(),
              file.string());
    missing_.insert(id);
    return Get(sprite, width, height);
  }
  return Keep(Key(id, side), entry);
}

const SpriteTexture* TextureCache::Keep(uint64_t key, const Entry& entry) {
  bytes_ += TextureBytes(entry.tex);
  const SpriteTexture* kept = &textures_.emplace(key, entry).first->second.tex;
  FitBudget();
  return kept;
}

void TextureCache::FitBudget() {
  while (bytes_ > kBudgetBytes) {
    auto oldest = textures_.end();
    for (auto it = textures_.begin(); it != textures_.end(); ++it)
      if (it->second.lastUsed < frame_ && (oldest == textures_.end() || it->second.lastUsed < oldest->second.lastUsed))
        oldest = it;
    if (oldest == textures_.end()) return;  // everything is drawn this frame: over budget until it ends
    Free(oldest);
  }
}

void TextureCache::Free(std::unordered_map<uint64_t, Entry>::iterator it) {
  bytes_ -= TextureBytes(it->second.tex);
  SDL_DestroyTexture(it->second.tex.texture);
  textures_.erase(it);
}

SDL_Texture* TextureCache::Rasterize(uint32_t id, const std::filesystem::path& file, int side, int* outW,
                                     int* outH) {
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // SDL_image leaks a little on text that is no SVG at all; such a file is refused here.
  if (!in.good() && !in.eof()) return nullptr;
  if (text.find("<svg") == std::string::npos) return nullptr;
  if (IsOnePlainRectangle(text)) {
    flat_.insert(id);
    side = 8;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  if (!rw) return nullptr;
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, side, side);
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
  FitBudget();
  if (frame_ % kSweepEvery != 0) return;
  for (auto it = textures_.begin(); it != textures_.end();) {
    auto next = std::next(it);
    if (frame_ - it->second.lastUsed > kUnusedFrames) Free(it);
    it = next;
  }
}

void TextureCache::Clear() {
  for (auto& [key, entry] : textures_) SDL_DestroyTexture(entry.tex.texture);
  textures_.clear();
  bytes_ = 0;
  missing_.clear();
  if (checker_.texture) SDL_DestroyTexture(checker_.texture);
  checker_ = {};
}

void TextureCache::SetSpriteDir(std::filesystem::path spriteDir) {
  Clear();
  aspects_.clear();
  flat_.clear();
  spriteDir_ = std::move(spriteDir);
}

}  // namespace upshot

#pragma once
// Sprite pixels on the GPU: each SVG is rasterized at the size it is drawn, rounded up to two
// steps per octave, and a sprite drawn smaller than a size already loaded is drawn scaled down
// from it, so that a sprite tweened in scale loads a handful of sizes, not one per frame. A
// sprite that is one plain rectangle of one colour is a tiny texture stretched, whatever its
// size. The cache keeps to a memory budget, freeing the longest unused textures first. Missing
// or broken sprites draw the placeholder and are reported once.

#include "platform/render/sprite.h"

#include <cstdint>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

struct SDL_Renderer;
struct SDL_Texture;

namespace upshot {

/// A sprite rasterized at one size. Owned by the TextureCache that handed it out.
struct SpriteTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;   ///< px
  int height = 0;  ///< px
};

class TextureCache {
 public:
  /// Textures are made for `renderer`, which must outlive the cache. Sprites are read from
  /// `<spriteDir>/<name>.svg`.
  TextureCache(SDL_Renderer* renderer, std::filesystem::path spriteDir);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The sprite rasterized so that it covers at least width × height px (its own shape kept,
  /// so one side may come out larger). A missing sprite gives the placeholder. Valid until
  /// the next EndFrame() or Clear(); nullptr for no sprite or when the renderer fails.
  const SpriteTexture* Get(Sprite sprite, int width, int height);

  /// The sprite's width over its height (1 until it has been loaded once).
  float Aspect(Sprite sprite) const;

  /// Ends a frame: textures unused for a while are freed so that sizes seen once (a tween's
  /// middle) do not pile up.
  void EndFrame();
  /// Frees every texture (also forgets which sprites were missing).
  void Clear();
  /// Reads sprites from another directory from now on (tests, mods); frees every texture.
  void SetSpriteDir(std::filesystem::path spriteDir);
  const std::filesystem::path& SpriteDir() const { return spriteDir_; }

  /// The longer side a request of `px` pixels is rasterized at: 8 x 2^n or 12 x 2^n (at most
  /// half again as large as asked), within 8..kMaxSize. Larger sprites are drawn scaled up.
  static int RoundSize(int px);
  static constexpr int kMaxSize = 2048;
  /// A loaded size at most this many times the asked one is drawn scaled down.
  static constexpr int kMaxShrink = 4;
  /// Bytes of textures kept before the longest unused ones are freed.
  static constexpr size_t kBudgetBytes = size_t{64} << 20;
  /// Frames a texture may go unused before EndFrame frees it.
  static constexpr uint64_t kUnusedFrames = 600;

  size_t TextureCount() const { return textures_.size(); }
  /// Bytes of pixels held by the cached textures.
  size_t Bytes() const { return bytes_; }
  /// SVG files rasterized so far (the placeholder and the checker included).
  uint64_t LoadCount() const { return loads_; }

 private:
  struct Entry {
    SpriteTexture tex;
    uint64_t lastUsed = 0;
  };

  const SpriteTexture* GetLoaded(Sprite sprite, int width, int height);
  /// A loaded texture of the sprite with a longer side of `side` up to kMaxShrink times that.
  Entry* FindAtLeast(uint32_t id, int side);
  const SpriteTexture* Keep(uint64_t key, const Entry& entry);
  /// Frees the longest unused textures (none used this frame) until the cache fits its budget.
  void FitBudget();
  void Free(std::unordered_map<uint64_t, Entry>::iterator it);
  /// Rasterizes one file with its longer side `side` px; nullptr on failure. Marks sprites that
  /// are one plain rectangle in `flat_`.
  SDL_Texture* Rasterize(uint32_t id, const std::filesystem::path& file, int side, int* outW, int* outH);
  const SpriteTexture* Checker();

  SDL_Renderer* renderer_;
  std::filesystem::path spriteDir_;
  std::unordered_map<uint64_t, Entry> textures_;
  std::unordered_map<uint32_t, float> aspects_;
  std::unordered_set<uint32_t> missing_;
  std::unordered_set<uint32_t> flat_;  ///< one plain rectangle: rasterized at the smallest size
  SpriteTexture checker_;
  int maxSize_ = kMaxSize;
  uint64_t frame_ = 0;
  uint64_t loads_ = 0;
  size_t bytes_ = 0;
};

}  // namespace upshot

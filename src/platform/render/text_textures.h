#pragma once
// Rendered texts on the GPU, one a text owner (a label): a text is shaped, rasterized and
// uploaded again only when what it is rendered from changes, and freed when it has not been
// drawn for a while.

#include "platform/common/math.h"
#include "platform/core/ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace upshot {

class FontLibrary;
class TextRenderer;
struct TextStyle;

/// What a text was rendered from: any change renders it again.
struct TextKey {
  uint32_t version = 0, languageVersion = 0;
  int pixelSize = 0, wrapWidth = 0, outline = 0, family = 0, align = 0;
  float letterSpacing = 0;
  Color color, outlineColor;
  bool hasOutline = false;
  bool operator==(const TextKey&) const = default;
};

/// A rendered text. Owned by the TextTextures that handed it out; valid until its next call.
struct TextTexture {
  SDL_Texture* texture = nullptr;  ///< nullptr when the text rendered to nothing
  int width = 0, height = 0;       ///< px
};

class TextTextures {
 public:
  /// Textures are made for `sdl`, which must outlive this object (or be replaced by Reset).
  explicit TextTextures(SDL_Renderer* sdl);
  ~TextTextures();
  TextTextures(const TextTextures&) = delete;
  TextTextures& operator=(const TextTextures&) = delete;

  /// The texture of `owner`'s text when it was last rendered from `key` by this owner (not a
  /// recycled address's earlier object); nullptr when it must be rendered. Marks it drawn.
  const TextTexture* Find(const Object& owner, const TextKey& key);
  /// Renders `text` for `owner` with `style`, replacing what it had, and keeps it under `key`.
  const TextTexture* Render(const Object& owner, const TextKey& key, const std::string& text,
                            const TextStyle& style);
  /// Ends a frame: every so often, texts not drawn for a while are freed.
  void EndFrame();
  /// Frees every texture; new ones are made for `sdl` (a new SDL renderer).
  void Reset(SDL_Renderer* sdl);

  /// The shaper and rasterizer of texts, made on first use.
  TextRenderer& Text();
  /// How many texts have been rendered so far.
  uint64_t RenderCount() const { return renders_; }

 private:
  struct Entry {
    Handle owner;
    TextKey key;
    TextTexture texture;
    uint64_t lastDrawn = 0;
  };

  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<FontLibrary> fonts_;
  std::unique_ptr<TextRenderer> text_;
  std::unordered_map<const Object*, Entry> entries_;
  uint64_t frame_ = 0;
  uint64_t renders_ = 0;
};

}  // namespace upshot

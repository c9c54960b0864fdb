#pragma once
// What a drawable is handed when it is drawn or when its scene's pictures are prepared.
// Transient: valid for the one call.

#include "platform/render/texture_cache.h"

namespace upshot {

class Camera;
class DrawBatch;
class TextTextures;

struct DrawContext {
  DrawBatch& batch;
  TextureCache& textures;
  /// The rendered texts of labels, kept while they show.
  TextTextures& texts;
  /// The main camera; World drawables are drawn only when there is one.
  const Camera* camera = nullptr;
  /// What a screen drawable's walk multiplies its elements' colours by (a disabled button's
  /// picture is dimmed); 1 outside such a walk.
  float dim = 1;
};

struct DrawPreparation {
  TextureCache& textures;
  /// The main camera, or nullptr (world pictures are then not prepared).
  const Camera* camera = nullptr;
  /// Whether the drawable shows in the scene's first frame (active now) or later.
  TextureCache::Shown shown = TextureCache::Shown::AtOnce;
};

}  // namespace upshot

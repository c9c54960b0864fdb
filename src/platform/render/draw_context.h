#pragma once
// What a drawable is handed when it is drawn or when its scene's pictures are prepared.
// Transient: valid for the one call.

#include "platform/render/draw_batch.h"
#include "platform/render/screen_covers.h"
#include "platform/render/texture_cache.h"

namespace upshot {

class Camera;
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
  /// The opaque boxes of the frame, found before it is drawn; nullptr draws everything whole.
  const ScreenCovers* covers = nullptr;
  /// The number of the draw in turn: one for each world drawable and each element of a canvas,
  /// counted alike when the covers are found and when the frame is drawn.
  int step = 0;

  /// Limits the batch to what the covers of later draws leave for the draw in turn.
  void ClipToTurn() {
    if (covers) batch.Clip(covers->ClipFor(step));
  }
};

struct DrawPreparation {
  TextureCache& textures;
  /// The main camera, or nullptr (world pictures are then not prepared).
  const Camera* camera = nullptr;
  /// Whether the drawable shows in the scene's first frame (active now) or later.
  TextureCache::Shown shown = TextureCache::Shown::AtOnce;
};

}  // namespace upshot

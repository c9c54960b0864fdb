#pragma once
// Scrolls the background with the character (a parallax) and lowers or raises the ground under
// the start position.

#include "foundation/singleton.h"
#include "platform/core/ref.h"

namespace upshot {

class SpriteRenderer;

class Background : public Singleton<Background> {
 public:
  /// The renderer of the child named "BG" (taken on the first frame); its material's texture
  /// offset is scrolled.
  Ref<SpriteRenderer> material;
  Ref<SceneObject> bottom;  ///< the ground under the character at the start of a level

  struct Tuning {
    float parallax = 0.1f;   ///< texture offset per world unit the character travels
    float hiddenY = 0;       ///< world y the ground sinks to
    float shownY = 1.72f;    ///< world y the ground comes back to
    float seconds = 0.5f;
  } tuning;

  /// The ground sinks away, then is deactivated.
  void HideBottom();
  /// The ground comes back; then the offset is reset and it is activated.
  void ShowBottom();

  void OnFirstFrame() override;
  void OnFrame() override;
};

}  // namespace upshot

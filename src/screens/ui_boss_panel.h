#pragma once
// The boss level's intro: the cover over the screen shrinks away, the boss slides in and the
// camera pans across the arena; then the first-jump hint appears, whose dismissal starts the run.
// It lasts 3 seconds of game time.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/tween.h"

namespace upshot {

class FollowCamera;

class UIBossPanel : public Component {
 public:
  // Configured in the scene.
  Ref<SceneObject> boss;
  Ref<FollowCamera> followCamera;  ///< its framing's horizontal screen position is panned

  struct Tuning {
    float revealSeconds = 1;  ///< the HUD's cover shrinks to nothing
    float bossX = 7;          ///< world x the boss slides to
    float bossSeconds = 1;
    float panFrom = -0.5f;  ///< framing's horizontal screen position, start and end of the pan
    float panTo = 0.5f;
    float panSeconds = 1;
  } tuning;

  void OnFirstFrame() override { BossComing(); }
  /// The intro sequence; returns it so that a caller may watch it.
  Sequence BossComing();
};

}  // namespace upshot

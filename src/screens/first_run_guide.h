#pragma once
// The first run of a new install teaches the shot: on level 1 the magma waits for the first
// shot, and a short advice stands by the ball until then ("hold, aim away from where you want
// to go, let go"). It runs once per install (the store remembers it was done or skipped), and
// a skip button ends it at once.

#include "platform/common/math.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace upshot {

class Magma;
class Player;
class RectTransform;

class FirstRunGuide : public Component {
 public:
  // Configured in the scene.
  Ref<RectTransform> hint;      ///< the advice on its plate, kept beside the ball
  Ref<SceneObject> skipButton;  ///< ends the guide
  Ref<Player> player;
  Ref<Magma> magma;

  struct Tuning {
    int level = 1;            ///< the level that teaches
    Vec2 besideBall{0, 330};  ///< where the advice stands from the ball, canvas units
  } tuning;

  /// Whether this install has done or skipped the guide.
  static bool IsDone();
  /// Whether the guide is on now (the magma waiting, the advice shown).
  bool IsShowing() const { return showing_; }
  /// The skip button: the guide ends, for good.
  void Skip();

  void OnCreated() override;
  void OnFrame() override;

 private:
  void Begin();
  /// Hides the advice and lets the magma go; `learned` remembers it for the install.
  void End(bool learned);

  bool showing_ = false;
};

}  // namespace upshot

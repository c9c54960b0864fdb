#pragma once
// While the character aims (bullet time), the screen takes a tint that says time is slowed, and
// the gauges an aiming player needs, the bullet-time gauge and the bullet count, come to stand
// by the ball instead of at the screen's edges; they go back when the shot is off.

#include "platform/common/math.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <vector>

namespace upshot {

class Player;
class RectTransform;
class UIMainPanel;

class AimFocus : public Component {
 public:
  /// A HUD element that stands by the ball while aiming, `besideBall` canvas units from it,
  /// at `size` there (zero: its own size).
  struct Follower {
    Ref<RectTransform> rect;
    Vec2 besideBall;
    Vec2 size;
  };

  // Configured in the scene.
  Ref<SceneObject> tint;  ///< the full-screen tint of slowed time (takes no taps)
  std::vector<Follower> followers;
  Ref<Player> player;
  Ref<UIMainPanel> hud;

  /// Whether the aim's presentation is on now.
  bool IsFocused() const { return focused_; }

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDisabled() override;

 private:
  /// A follower's own layout, put back when the aim ends.
  struct Home {
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  };
  void Focus(bool on);

  bool focused_ = false;
  std::vector<Home> homes_;
};

}  // namespace upshot

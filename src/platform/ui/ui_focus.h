#pragma once
// Menus on keys and gamepads: a visible focus that moves between the buttons the player can
// reach (Tab, the arrow keys, the D-pad, a stick flick) and presses the focused one (Enter,
// the south button). Reachable means shown, interactable, navigable and not covered: the
// topmost hit at the button's centre is the button, so a panel over others keeps the focus to
// itself. The focus shows only once a key or button has been used and hides on the next
// pointer move; while it is hidden a press only reveals it, unless the panel has an obvious
// action (UiButton::isDefault) for Enter or the south button to press at once.

#include "platform/core/component.h"
#include "platform/input/controls.h"

#include <vector>

namespace upshot {

class UiButton;

class UiFocus : public Component {
 public:
  /// Room around the focused button's rectangle, canvas units.
  float padding = 12;

  /// Reads the frame's controls, moves or presses, and lays this object's RectTransform over
  /// the focused button (its UiImage, the frame, is enabled only while the focus shows).
  void OnFrame() override;
  UiButton* Focused() const { return focused_.Get(); }
  bool Shown() const { return shown_; }
  /// The reachable buttons in reading order (top to bottom, then left to right): shown (their
  /// centre on the screen; a part slid away or shrunk to nothing is not), interactable,
  /// navigable and not covered. Transient.
  static std::vector<UiButton*> Reachable(Engine& engine);
  /// The reachable back button (UiButton::isBack) of the topmost panel, or nullptr.
  static UiButton* ReachableBack(Engine& engine);

 private:
  void Move(MenuMove move, const std::vector<UiButton*>& reachable);
  void Place();

  Ref<UiButton> focused_;
  bool shown_ = false;
};

}  // namespace upshot

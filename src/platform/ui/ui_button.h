#pragma once
// A UI button: click handlers run when a press that began on it is released on it.

#include "platform/core/component.h"
#include "platform/render/sprite.h"

#include <functional>
#include <vector>

namespace upshot {

class UiButton final : public Component {
 public:
  /// A clickable button reacts to the pointer; an unclickable one is shown dimmed.
  bool interactable = true;
  /// Whether the key and gamepad focus may land here (off for buttons that have a key of
  /// their own, such as pause during a run).
  bool navigable = true;
  /// The screen's obvious action (play, a hint that starts the run): Enter or the south button
  /// presses it straight away while the focus does not show, where a press would otherwise
  /// only show the focus. A gamepad player thus presses once, not twice.
  bool isDefault = false;
  /// A panel's way back (its close button): the back key (Escape, the east button, a phone's
  /// back) presses it while it is reachable, so every panel is left as a click would leave it.
  bool isBack = false;
  /// The pressed look: the sprite swapped in (if set) and the scale applied while held.
  Sprite pressedSprite;
  float pressedScale = 0.94f;

  /// Adds a click handler; handlers run in the order added.
  void AddClickListener(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
  void RemoveAllListeners() { handlers_.clear(); }
  /// Runs the click handlers present when it is called, in order (the event system calls it;
  /// scripts and tests may too). Does nothing unless interactable, active and enabled.
  void Click();
  bool IsPressed() const { return pressed_; }
  /// Pressing (interactable buttons only) scales the Transform by pressedScale and shows
  /// pressedSprite on the object's UiImage if set; releasing restores both unless something
  /// else changed them meanwhile.
  void SetPressed(bool pressed);

 private:
  std::vector<std::function<void()>> handlers_;
  bool pressed_ = false;
  Sprite normalSprite_;
  Vec3 normalScale_{1, 1, 1};
  Vec3 pressedLocalScale_{1, 1, 1};  ///< the scale the press set, to see whether others moved it
  bool swappedSprite_ = false;       ///< the press put pressedSprite on the image
};

}  // namespace upshot

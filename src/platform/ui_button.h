#pragma once
// A UI button: click handlers run when a press that began on it is released on it.

#include <functional>
#include <vector>

#include "platform/component.h"
#include "platform/sprite.h"

namespace upshot {

class UiButton : public Component {
 public:
  /// A clickable button reacts to the pointer; an unclickable one is shown dimmed.
  bool interactable = true;
  /// The pressed look: the sprite swapped in (if set) and the scale applied while held.
  Sprite pressedSprite;
  float pressedScale = 0.94f;

  /// Adds a click handler; handlers run in the order added.
  void AddClickListener(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
  void RemoveAllListeners() { handlers_.clear(); }
  /// Runs the click handlers (the event system calls it; scripts and tests may too).
  void Click();
  bool IsPressed() const { return pressed_; }
  void SetPressed(bool pressed);

 private:
  std::vector<std::function<void()>> handlers_;
  bool pressed_ = false;
  Sprite normalSprite_;
  Vec3 normalScale_{1, 1, 1};
};

}  // namespace upshot

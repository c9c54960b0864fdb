#pragma once
// Turns pointer input into button presses and clicks, and answers what UI lies under a point.

#include <vector>

#include "platform/component.h"

namespace upshot {

class UiButton;

class UiEventSystem : public Component {
 public:
  /// The UI objects hit at a screen point (pixels, origin bottom-left), topmost first: active
  /// images and labels with raycastTarget on, on every active canvas.
  static std::vector<SceneObject*> RaycastAll(Engine& engine, Vec2 screen);
  /// Whether the pointer's current position is over at least one UI element.
  static bool IsPointerOverUI(Engine& engine);

  void OnFrame() override;

 private:
  Ref<UiButton> pressed_;
};

}  // namespace upshot

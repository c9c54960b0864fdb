#pragma once
// Turns pointer input into button presses and clicks, and answers what UI lies under a point.

#include "platform/core/component.h"
#include "platform/ui/rect_transform.h"

#include <vector>

namespace upshot {

class UiButton;

class UiEventSystem : public Component {
 public:
  /// The UI objects hit at a screen point (pixels, origin bottom-left), topmost first: objects
  /// active in the hierarchy with an enabled UiImage or UiLabel whose raycastTarget is on and
  /// whose ScreenRect() holds the point. Canvases by sortingOrder, highest first (the later
  /// of equal orders first); in a canvas, children before parents and later siblings before
  /// earlier ones. Transient: the pointers are valid until objects are destroyed.
  static std::vector<SceneObject*> RaycastAll(Engine& engine, Vec2 screen);
  /// The screen rectangles of every object RaycastAll could hit, replacing `rects`' contents: a
  /// point hits some UI exactly when one of them contains it. For code that asks about many
  /// points of one unchanged screen, which then walks the UI once.
  static void TargetRects(Engine& engine, std::vector<Rect>& rects);
  /// The interactable button a press at `screen` would press, or nullptr (the topmost hit's
  /// button; an element over a button blocks it).
  static UiButton* ButtonAt(Engine& engine, Vec2 screen);
  /// Whether the pointer's current position is over at least one UI element.
  static bool IsPointerOverUI(Engine& engine);

  /// A press presses the interactable button that owns the topmost hit (on its object or the
  /// nearest ancestor); the release unpresses it and clicks it if it is still the one under
  /// the pointer.
  void OnFrame() override;
  /// Unpresses a held button, so that it does not stay shrunk.
  void OnDisabled() override;

 private:
  void Release();

  Ref<UiButton> pressed_;
};

}  // namespace upshot

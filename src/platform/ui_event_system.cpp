#include "platform/ui_event_system.h"

#include "platform/engine.h"
#include "platform/rect_transform.h"
#include "platform/ui_button.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_label.h"

#include <algorithm>

namespace upshot {
namespace {

bool IsRaycastTarget(const SceneObject& object) {
  const UiImage* image = object.GetComponent<UiImage>();
  if (image && image->Enabled() && image->raycastTarget) return true;
  const UiLabel* label = object.GetComponent<UiLabel>();
  return label && label->Enabled() && label->raycastTarget;
}

/// Appends the hit objects of `object`'s subtree topmost first: later siblings and children
/// draw over earlier ones, so the subtree is walked in reverse pre-order. A nested canvas is
/// left out; it is cast against on its own.
void CollectHits(SceneObject& object, Vec2 screen, bool isRoot,
                 std::vector<SceneObject*>& hits) {
  if (!object.ActiveInHierarchy() || object.IsPendingDestroy()) return;
  if (!isRoot && object.GetComponent<UiCanvas>()) return;
  const auto& children = object.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    CollectHits(**it, screen, false, hits);
  if (!IsRaycastTarget(object)) return;
  const RectTransform* rect = object.GetComponent<RectTransform>();
  if (rect && rect->ScreenRect().Contains(screen)) hits.push_back(&object);
}

/// The button that takes a press on `hit`: the nearest on the object or an ancestor.
UiButton* ButtonOf(SceneObject* hit) {
  for (SceneObject* o = hit; o; o = o->Parent())
    if (UiButton* button = o->GetComponent<UiButton>(); button && button->Enabled()) return button;
  return nullptr;
}

/// The button under the pointer that would react, or nullptr. Only the topmost hit counts: an
/// element over a button (a shade, a dialog) blocks it, and so does an unclickable button.
UiButton* ButtonUnder(Engine& engine, Vec2 screen) {
  const std::vector<SceneObject*> hits = UiEventSystem::RaycastAll(engine, screen);
  if (hits.empty()) return nullptr;
  UiButton* button = ButtonOf(hits.front());
  return button && button->interactable ? button : nullptr;
}

}  // namespace

std::vector<SceneObject*> UiEventSystem::RaycastAll(Engine& engine, Vec2 screen) {
  std::vector<UiCanvas*> canvases;
  for (UiCanvas* canvas : engine.FindComponents<UiCanvas>())
    if (canvas->Enabled()) canvases.push_back(canvas);
  // Higher orders on top; among equal orders the later canvas draws last, so it is on top.
  std::reverse(canvases.begin(), canvases.end());
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const UiCanvas* a, const UiCanvas* b) { return a->sortingOrder > b->sortingOrder; });
  std::vector<SceneObject*> hits;
  for (const UiCanvas* canvas : canvases) CollectHits(canvas->Owner(), screen, true, hits);
  return hits;
}

bool UiEventSystem::IsPointerOverUI(Engine& engine) {
  return !RaycastAll(engine, engine.GetInput().PointerPosition()).empty();
}

void UiEventSystem::OnFrame() {
  Engine& engine = GetEngine();
  const Input& input = engine.GetInput();
  // A tap may press and release within one frame (scripted input does): press first.
  if (input.PointerPressed()) {
    Release();
    if (UiButton* button = ButtonUnder(engine, input.PointerPosition())) {
      button->SetPressed(true);
      pressed_ = button;
    }
  }
  if (input.PointerReleased()) {
    UiButton* button = pressed_.Get();
    Release();
    // The pressed look goes first, so that a click handler's own changes to the button's
    // sprite or scale are not undone by the release.
    if (button && ButtonUnder(engine, input.PointerPosition()) == button) button->Click();
  }
}

void UiEventSystem::OnDisabled() { Release(); }

void UiEventSystem::Release() {
  if (UiButton* button = pressed_.Get()) button->SetPressed(false);
  pressed_.Reset();
}

}  // namespace upshot

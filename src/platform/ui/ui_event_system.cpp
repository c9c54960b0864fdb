#include "platform/ui/ui_event_system.h"

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"

#include <algorithm>

namespace upshot {
namespace {

bool IsRaycastTarget(const SceneObject& object) {
  const UiImage* image = object.GetComponent<UiImage>();
  if (image && image->Enabled() && image->raycastTarget) return true;
  const UiLabel* label = object.GetComponent<UiLabel>();
  return label && label->Enabled() && label->raycastTarget;
}

/// Calls `fn(object, rect)` for each raycast target of `object`'s subtree with its screen
/// rectangle, topmost first: later siblings and children draw over earlier ones, so the subtree
/// is walked in reverse pre-order. A nested canvas is left out; it is cast against on its own.
template <class Fn>
void VisitTargets(SceneObject& object, bool isRoot, Fn& fn) {
  if (!object.ActiveInHierarchy() || object.IsPendingDestroy()) return;
  if (!isRoot && object.GetComponent<UiCanvas>()) return;
  const auto& children = object.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) VisitTargets(**it, false, fn);
  if (!IsRaycastTarget(object)) return;
  if (const RectTransform* rect = object.GetComponent<RectTransform>()) fn(object, rect->ScreenRect());
}

/// The active canvases, topmost first, in a buffer reused by every call. Transient.
const std::vector<UiCanvas*>& CanvasesTopFirst(Engine& engine) {
  static std::vector<UiCanvas*> canvases;
  canvases.clear();
  engine.ForEachInRoster(Engine::kCanvasRoster,
                         [](Component& c) { canvases.push_back(static_cast<UiCanvas*>(&c)); });
  // Higher orders on top; among equal orders the later canvas draws last, so it is on top. An
  // insertion sort: there are only a few canvases, and std::stable_sort would allocate.
  std::reverse(canvases.begin(), canvases.end());
  for (size_t i = 1; i < canvases.size(); ++i)
    for (size_t j = i; j > 0 && canvases[j - 1]->sortingOrder < canvases[j]->sortingOrder; --j)
      std::swap(canvases[j - 1], canvases[j]);
  return canvases;
}

/// The button that takes a press on `hit`: the nearest on the object or an ancestor.
UiButton* ButtonOf(SceneObject* hit) {
  for (SceneObject* o = hit; o; o = o->Parent())
    if (UiButton* button = o->GetComponent<UiButton>(); button && button->Enabled()) return button;
  return nullptr;
}

/// The UI objects under `screen`, topmost first, in a buffer reused by every call: presses and
/// releases, which cast once or twice each, then allocate nothing. Transient.
const std::vector<SceneObject*>& Cast(Engine& engine, Vec2 screen) {
  static std::vector<SceneObject*> hits;
  hits.clear();
  auto hit = [screen](SceneObject& object, const Rect& rect) {
    if (rect.Contains(screen)) hits.push_back(&object);
  };
  for (const UiCanvas* canvas : CanvasesTopFirst(engine)) VisitTargets(canvas->Owner(), true, hit);
  return hits;
}

/// The button under the pointer that would react, or nullptr. Only the topmost hit counts: an
/// element over a button (a shade, a dialog) blocks it, and so does an unclickable button.
UiButton* ButtonUnder(Engine& engine, Vec2 screen) {
  const std::vector<SceneObject*>& hits = Cast(engine, screen);
  if (hits.empty()) return nullptr;
  UiButton* button = ButtonOf(hits.front());
  return button && button->interactable ? button : nullptr;
}

}  // namespace

std::vector<SceneObject*> UiEventSystem::RaycastAll(Engine& engine, Vec2 screen) { return Cast(engine, screen); }

void UiEventSystem::TargetRects(Engine& engine, std::vector<Rect>& rects) {
  rects.clear();
  auto add = [&rects](SceneObject&, const Rect& rect) { rects.push_back(rect); };
  for (const UiCanvas* canvas : CanvasesTopFirst(engine)) VisitTargets(canvas->Owner(), true, add);
}

UiButton* UiEventSystem::ButtonAt(Engine& engine, Vec2 screen) { return ButtonUnder(engine, screen); }

bool UiEventSystem::IsPointerOverUI(Engine& engine) {
  return !Cast(engine, engine.GetInput().PointerPosition()).empty();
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

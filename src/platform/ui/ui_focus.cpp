#include "platform/ui/ui_focus.h"

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_image.h"

#include <algorithm>
#include <cmath>

namespace upshot {
namespace {

/// Centres this close in height (pixels) read as one row.
constexpr float kRowTolerance = 8;

Vec2 CentreOf(const UiButton& b) {
  const RectTransform* rect = b.Owner().GetComponent<RectTransform>();
  return rect ? rect->ScreenRect().Center() : Vec2{};
}

Vec2 DirectionOf(MenuMove move) {
  switch (move) {
    case MenuMove::Up:
      return {0, 1};  // screen y points up
    case MenuMove::Down:
      return {0, -1};
    case MenuMove::Left:
      return {-1, 0};
    case MenuMove::Right:
      return {1, 0};
    default:
      return {};
  }
}

/// On the screen, with an area: a part slid off the edge (the coin counter above a settlement)
/// or scaled to nothing is out of sight, though the cast at its centre still finds it.
bool OnScreen(const UiButton& b, Vec2 screen) {
  const Rect r = b.Owner().GetComponent<RectTransform>()->ScreenRect();
  const Vec2 c = r.Center();
  return r.width != 0 && r.height != 0 && c.x >= 0 && c.y >= 0 && c.x <= screen.x && c.y <= screen.y;
}

}  // namespace

std::vector<UiButton*> UiFocus::Reachable(Engine& engine) {
  std::vector<UiButton*> found;
  const Vec2 screen = engine.ScreenSize();
  for (UiButton* b : engine.FindComponents<UiButton>()) {
    if (!b->Enabled() || !b->interactable || !b->navigable || !b->Owner().GetComponent<RectTransform>())
      continue;
    if (OnScreen(*b, screen) && UiEventSystem::ButtonAt(engine, CentreOf(*b)) == b) found.push_back(b);
  }
  std::stable_sort(found.begin(), found.end(), [](UiButton* a, UiButton* b) {
    const Vec2 ca = CentreOf(*a), cb = CentreOf(*b);
    if (std::fabs(ca.y - cb.y) > kRowTolerance) return ca.y > cb.y;
    return ca.x < cb.x;
  });
  return found;
}

UiButton* UiFocus::ReachableBack(Engine& engine) {
  // A covered close button is not reachable: only the topmost panel's can be.
  for (UiButton* b : Reachable(engine))
    if (b->isBack) return b;
  return nullptr;
}

void UiFocus::OnFrame() {
  Engine& engine = GetEngine();
  Controls& controls = engine.GetInput().GetControls();
  if (engine.GetInput().PointerMoved() || engine.GetInput().PointerPressed()) shown_ = false;
  const MenuMove move = controls.MenuMovePressed();
  const bool press = controls.MenuPressPressed();
  if (move != MenuMove::None || press) {
    const std::vector<UiButton*> reachable = Reachable(engine);
    const bool elsewhere = std::find(reachable.begin(), reachable.end(), focused_.Get()) == reachable.end();
    const auto obvious =
        std::find_if(reachable.begin(), reachable.end(), [](UiButton* b) { return b->isDefault; });
    if (reachable.empty()) {
      shown_ = false;
    } else if (press && (elsewhere || !shown_) && obvious != reachable.end()) {
      focused_ = *obvious;  // the obvious action needs no aiming first
      shown_ = true;
      controls.TakePress();
      (*obvious)->Click();
    } else if (elsewhere) {
      focused_ = reachable.front();  // a new panel: its first button, whatever the move
      shown_ = true;
      if (press) controls.TakePress();
    } else if (!shown_) {
      shown_ = true;  // the first key only shows where the focus is
      if (press) controls.TakePress();
    } else if (press) {
      controls.TakePress();
      focused_.Get()->Click();
    } else {
      Move(move, reachable);
    }
  }
  Place();
}

void UiFocus::Move(MenuMove move, const std::vector<UiButton*>& reachable) {
  const auto at = std::find(reachable.begin(), reachable.end(), focused_.Get());
  const size_t index = static_cast<size_t>(at - reachable.begin());
  const size_t n = reachable.size();
  if (move == MenuMove::Next || move == MenuMove::Previous) {
    // Adding n - 1 steps back without going below zero: with four buttons, Previous from index 0
    // gives 3 % 4 = 3.
    focused_ = reachable[(index + (move == MenuMove::Next ? 1 : n - 1)) % n];
    return;
  }
  // The nearest button that way, a sideways step counting double, so that a move stays in
  // its row or column where it can.
  const Vec2 dir = DirectionOf(move), from = CentreOf(*focused_.Get());
  UiButton* best = nullptr;
  float bestCost = 0;
  for (UiButton* b : reachable) {
    const Vec2 d = CentreOf(*b) - from;
    const float along = d.x * dir.x + d.y * dir.y;
    if (b == focused_.Get() || along <= 1) continue;
    // The second term is the sideways distance. Moving right, a button at (100, 0) costs 100 and
    // one at (60, 50) costs 60 + 2 * 50 = 160, so the first wins.
    const float cost = along + 2 * std::fabs(d.x * dir.y - d.y * dir.x);
    if (!best || cost < bestCost) {
      best = b;
      bestCost = cost;
    }
  }
  // With nothing that way the focus stays put.
  if (best) focused_ = best;
}

void UiFocus::Place() {
  UiImage* frame = Owner().GetComponent<UiImage>();
  RectTransform* rect = Owner().GetComponent<RectTransform>();
  UiButton* target = focused_.Get();
  const bool show = shown_ && target && target->Owner().ActiveInHierarchy();
  if (frame) frame->SetEnabled(show);
  if (!show || !rect) return;
  const UiCanvas* canvas = rect->Canvas();
  const float scale = canvas ? canvas->ScaleFactor() : 1;
  // focused_ is only set from a Reachable list, which admits only buttons with a RectTransform.
  const Rect on = target->Owner().GetComponent<RectTransform>()->ScreenRect();
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->pivot = {0, 0};
  // Pixels become canvas units before padding is added: at scale 2 and padding 12, x 200 and width
  // 300 give 88 and 174.
  rect->anchoredPosition = Vec2{on.x, on.y} / scale - Vec2{padding, padding};
  rect->sizeDelta = Vec2{on.width, on.height} / scale + Vec2{2 * padding, 2 * padding};
}

}  // namespace upshot

/*
 * Connects the start screen's links to the panels they open or hide, and keeps its task badge
 * current. The badge changes by two routes, the task panel's showBadge callback and the
 * TaskTargetReached event, and both end in ShowTaskBadge. The event is heard only between
 * OnEnabled and OnDisabled.
 */
#include "scenes/begin_flow.h"

#include "platform/core/scene_object.h"
#include "progression/ui_sign_in_panel.h"
#include "progression/ui_store_panel.h"
#include "progression/ui_task_panel.h"
#include "progression/ui_view_ad_panel.h"
#include "progression/upgrade_tips.h"
#include "screens/ui_begin_panel.h"

#include <functional>

namespace upshot {

namespace {

/// A link that calls `op` on `panel` while the panel lives: a panel gone (or never built) is
/// skipped.
template <class T>
std::function<void()> CallOn(Ref<T> panel, void (T::*op)()) {
  // Captures the Ref by value and looks it up at each call, so a Ref pointed at another panel
  // after Wire does not reach this link.
  return [panel, op] {
    if (T* p = panel.Get()) (p->*op)();
  };
}

}  // namespace

void BeginFlow::Wire() {
  UIBeginPanel* screen = begin.Get();
  if (!screen) return;
  screen->links.openStore = CallOn(store, &UIStorePanel::Active);
  screen->links.openViewAd = CallOn(offer, &UIViewAdPanel::Active);
  screen->links.openSignIn = CallOn(signIn, &UISignInPanel::Active);
  screen->links.openTasks = CallOn(tasks, &UITaskPanel::Active);
  screen->links.hideTasks = CallOn(tasks, &UITaskPanel::UnActive);
  screen->links.showUpgradeTips = CallOn(upgradeTips, &UpgradeTips::IsShowTips);
  screen->links.hideUpgradeTips = CallOn(upgradeTips, &UpgradeTips::HideTips);
  if (UITaskPanel* panel = tasks.Get()) {
    // The task panel keeps this callback and may outlive the flow, so it holds a Ref, not a bare
    // `this`.
    Ref<BeginFlow> self = this;
    panel->showBadge = [self](bool shown) {
      if (BeginFlow* flow = self.Get()) flow->ShowTaskBadge(shown);
    };
  }
}

void BeginFlow::OnEnabled() { Tool::EventRegister::EventStartListening<TaskTargetReached>(this); }

void BeginFlow::OnDisabled() { Tool::EventRegister::EventStopListening<TaskTargetReached>(this); }

void BeginFlow::OnEvent(const TaskTargetReached&) { ShowTaskBadge(true); }

void BeginFlow::ShowTaskBadge(bool shown) {
  if (UIBeginPanel* screen = begin.Get()) {
    if (shown)
      screen->ShowTaskTips();
    else
      screen->HideTaskTips();
  }
}

}  // namespace upshot

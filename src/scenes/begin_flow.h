#pragma once
// The start screen's flow: its buttons open the progression panels (the store, the coin offer,
// the sign-in, the tasks), the upgrades' badge is refreshed when the start screen asks, and the
// task badge follows the tasks. Those panels sit above the screens, so the start screen only
// says what was pressed (UIBeginPanel::links) and this, above both, does it.

#include "foundation/common.h"
#include "foundation/event_manager.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace upshot {

class UIBeginPanel;
class UISignInPanel;
class UIStorePanel;
class UITaskPanel;
class UIViewAdPanel;
class UpgradeTips;

class BeginFlow : public Component, public Tool::IEventListener<TaskTargetReached> {
 public:
  // Configured in the scene; any may be empty (its way in then does nothing).
  Ref<UIBeginPanel> begin;
  Ref<UIStorePanel> store;
  Ref<UIViewAdPanel> offer;
  Ref<UISignInPanel> signIn;
  Ref<UITaskPanel> tasks;
  Ref<UpgradeTips> upgradeTips;

  /// Wires the start screen's links and the task panel's badge to this flow.
  void Wire();

  void OnEnabled() override;
  void OnDisabled() override;
  /// A task stands at its target (counted anywhere, a run included): the task badge shows.
  void OnEvent(const TaskTargetReached& reached) override;

 private:
  void ShowTaskBadge(bool shown);
};

}  // namespace upshot

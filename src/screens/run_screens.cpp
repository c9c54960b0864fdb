/*
 * Opens and closes panels by slot or through BasePanel, and finds the HUD. Show and Hide resolve a
 * registry, pick the panel that the slot names and end in SetShown, which calls Active or
 * UnActive. An empty registry handle falls back to UIMrg::Instance(), and a slot that holds no
 * panel is skipped.
 */
#include "run/run_screens.h"

#include "platform/core/engine.h"
#include "screens/base_panel.h"
#include "screens/ui_begin_panel.h"
#include "screens/ui_fail_settle_panel.h"
#include "screens/ui_main_panel.h"
#include "screens/ui_mrg.h"
#include "screens/ui_open_box_panel.h"
#include "screens/ui_pause_panel.h"
#include "screens/ui_setting_panel.h"
#include "screens/ui_success_settle_panel.h"

namespace upshot::RunScreens {

// The registry's HUD wins; the singleton is asked when there is no registry or its slot is empty.
RunHud* Hud() {
  if (UIMrg* mrg = UIMrg::Instance())
    if (UIMainPanel* hud = mrg->uIMainPanel.Get()) return hud;
  return UIMainPanel::Instance();
}

// Differs from Hud in its fallback, which searches the current engine for the component instead of
// asking UIMainPanel::Instance(). The result is null when neither way finds one.
RunHud* ShownHud() {
  UIMainPanel* hud = nullptr;
  if (UIMrg* mrg = UIMrg::Instance()) hud = mrg->uIMainPanel.Get();
  if (!hud)
    if (Engine* engine = Engine::Current()) hud = engine->FindComponent<UIMainPanel>();
  return hud;
}

namespace {

// Calls Active or UnActive on whatever panel type the slot holds.
template <typename Panel>
void SetShown(const Ref<Panel>& ref, bool shown) {
  Panel* panel = ref.Get();
  if (!panel) return;
  if (shown)
    panel->Active();
  else
    panel->UnActive();
}

/// `registry`, else the scene's registry; nullptr only without an engine.
UIMrg* Registry(const Ref<UIMrg>& registry) {
  UIMrg* mrg = registry.Get();
  return mrg ? mrg : UIMrg::Instance();
}

void SetSlotShown(const Ref<UIMrg>& registry, PanelSlot slot, bool shown) {
  UIMrg* mrg = Registry(registry);
  if (!mrg) return;
  switch (slot) {
    case PanelSlot::Begin: SetShown(mrg->uIBeginPanel, shown); break;
    case PanelSlot::Main: SetShown(mrg->uIMainPanel, shown); break;
    case PanelSlot::SuccessSettle: SetShown(mrg->uISuccessSettlePanel, shown); break;
    case PanelSlot::FailSettle: SetShown(mrg->uIFailSettlePanel, shown); break;
    case PanelSlot::OpenBox: SetShown(mrg->uIOpenBoxPanel, shown); break;
    case PanelSlot::Setting: SetShown(mrg->uISettingPanel, shown); break;
    case PanelSlot::Pause: SetShown(mrg->uIPausePanel, shown); break;
    default: break;  // not built yet
  }
}

}  // namespace

// Neither call checks the panel's present state, so showing an open panel runs its Active again.
void Show(const Ref<UIMrg>& registry, PanelSlot slot) { SetSlotShown(registry, slot, true); }
void Hide(const Ref<UIMrg>& registry, PanelSlot slot) { SetSlotShown(registry, slot, false); }

void HideBeginCoin(const Ref<UIMrg>& registry) {
  if (UIMrg* mrg = Registry(registry))
    if (UIBeginPanel* begin = mrg->uIBeginPanel.Get()) begin->HideCoin();
}

// SetShown is instantiated for BasePanel here, so the virtual call reaches the concrete panel's
// own Active or UnActive.
void SetPanelShown(const Ref<BasePanel>& panel, bool shown) { SetShown(panel, shown); }

}  // namespace upshot::RunScreens

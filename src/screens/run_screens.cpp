#include "run/run_screens.h"

#include "platform/core/engine.h"
#include "screens/base_panel.h"
#include "screens/ui_main_panel.h"
#include "screens/ui_mrg.h"

namespace upshot::RunScreens {

RunHud* Hud() {
  if (UIMrg* mrg = UIMrg::Instance())
    if (UIMainPanel* hud = mrg->uIMainPanel.Get()) return hud;
  return UIMainPanel::Instance();
}

RunHud* ShownHud() {
  UIMainPanel* hud = nullptr;
  if (UIMrg* mrg = UIMrg::Instance()) hud = mrg->uIMainPanel.Get();
  if (!hud)
    if (Engine* engine = Engine::Current()) hud = engine->FindComponent<UIMainPanel>();
  return hud;
}

void ShowHud(const Ref<UIMrg>& registry) {
  UIMrg* mrg = registry.Get();
  if (!mrg) mrg = UIMrg::Instance();
  if (!mrg) return;
  if (UIMainPanel* hud = mrg->uIMainPanel.Get()) hud->Active();
}

void SetPanelShown(const Ref<BasePanel>& panel, bool shown) {
  BasePanel* p = panel.Get();
  if (!p) return;
  if (shown)
    p->Active();
  else
    p->UnActive();
}

}  // namespace upshot::RunScreens

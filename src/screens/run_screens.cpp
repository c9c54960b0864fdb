/*
 * Finds the HUD for the run's code and switches panels on or off by reference. Both lookups ask
 * the panel registry first and differ in their fallback.
 */
#include "run/run_screens.h"

#include "platform/core/engine.h"
#include "screens/base_panel.h"
#include "screens/ui_main_panel.h"
#include "screens/ui_mrg.h"

namespace upshot::RunScreens {

RunHud* Hud() {
  if (UIMrg* mrg = UIMrg::Instance())
    if (UIMainPanel* hud = mrg->Get<UIMainPanel>()) return hud;
  return UIMainPanel::Instance();
}

RunHud* ShownHud() {
  UIMainPanel* hud = nullptr;
  if (UIMrg* mrg = UIMrg::Instance()) hud = mrg->Get<UIMainPanel>();
  // Searches the engine's components; with no current engine the result stays null.
  if (!hud)
    if (Engine* engine = Engine::Current()) hud = engine->FindComponent<UIMainPanel>();
  return hud;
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

#include "screens/ui_loading_panel.h"

#include "foundation/common.h"
#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_slider.h"
#include "run/game_manager.h"
#include "screens/ui_begin_panel.h"
#include "screens/ui_mrg.h"
#include "screens/ui_open_box_panel.h"
#include "screens/ui_setting_panel.h"

#include <fmt/format.h>

namespace upshot {
void UILoadingPanel::OnFirstFrame() {
  // Music, sounds and language are set before anything is shown.
  if (UIMrg* mrg = UIMrg::Instance())
    if (UISettingPanel* settings = mrg->Get<UISettingPanel>()) settings->InitSetting();
  if (Owner().GetScene().Entry() == GameManager::kPlayEntry) {
    // "Next level" after a boss: the run of the level comes at once, as the play button gives
    // it; the start screen stays out (it comes in on the way home).
    Owner().SetActive(false);
    Tool::EventManager::TriggerEvent(Tool::ClickPlayDownEvent{});
    return;
  }
  if (SceneObject* l = logo.Get()) {
    l->GetTransform().SetLocalScale({0, 0, 0});
    Tweens::Scale(l->GetTransform(), 1, tuning.logoSeconds);
  }
  Ref<UILoadingPanel> self = this;
  Tweens::Value(0, 1, tuning.barSeconds,
                [self](float v) {
                  if (UILoadingPanel* p = self.Get()) p->ShowProgress(v);
                })
      .SetTarget(&Owner())
      .OnComplete([self] {
        if (UILoadingPanel* p = self.Get()) p->Finish();
      });
}

void UILoadingPanel::ShowProgress(float value) {
  if (UiSlider* s = slider.Get()) s->SetValue(value);
  if (UiLabel* label = progressText.Get()) label->SetText(fmt::format("{}%", static_cast<int>(value * 100)));
}

void UILoadingPanel::Finish() {
  Owner().SetActive(false);
  UIBeginPanel* begin = beginPanel.Get();
  if (!begin) return;
  begin->Initialize();
  // The task panel's hide ends by checking the tasks, which sets the start screen's badge.
  begin->HideTask();
  // A sign-in coin box opened but not claimed when the game was left is offered again.
  if (Common::IsLaterDay(Prefs::Get(StoreKey::LastTime)) || Prefs::Get(StoreKey::SignInBoxCoin) > 0)
    begin->OpenSign();
  // So is a boss's box, over everything.
  if (UIOpenBoxPanel::OwedBoxLevel() > 0)
    if (UIMrg* registry = UIMrg::Instance())
      if (UIOpenBoxPanel* box = registry->Get<UIOpenBoxPanel>()) box->Active();
}

}  // namespace upshot

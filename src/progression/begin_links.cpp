#include "screens/begin_links.h"

#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "progression/ui_sign_in_panel.h"
#include "progression/ui_task_panel.h"
#include "progression/upgrade_tips.h"

namespace upshot::BeginLinks {

void OpenSignIn(const Ref<UISignInPanel>& panel) {
  if (UISignInPanel* p = panel.Get()) p->Active();
}

void OpenTasks(const Ref<UITaskPanel>& panel) {
  if (UITaskPanel* p = panel.Get()) p->Active();
}

void HideTasks(const Ref<UITaskPanel>& panel) {
  if (UITaskPanel* p = panel.Get()) p->UnActive();
}

Ref<UpgradeTips> TipsOf(const Ref<RectTransform>& upgradeButton) {
  RectTransform* button = upgradeButton.Get();
  return button ? button->Owner().GetComponent<UpgradeTips>() : nullptr;
}

void ShowUpgradeTips(const Ref<UpgradeTips>& tips) {
  if (UpgradeTips* t = tips.Get()) t->IsShowTips();
}

void HideUpgradeTips(const Ref<UpgradeTips>& tips) {
  if (UpgradeTips* t = tips.Get()) t->HideTips();
}

}  // namespace upshot::BeginLinks

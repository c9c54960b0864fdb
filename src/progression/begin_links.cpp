/*
 * Forwards requests to open or hide panels and upgrade tips, so that a caller can hold plain Refs
 * without including the panels' headers. Each function resolves its Ref at the moment of the call
 * and does nothing when there is no object behind it.
 */
#include "screens/begin_links.h"

#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "progression/ui_sign_in_panel.h"
#include "progression/ui_store_panel.h"
#include "progression/ui_task_panel.h"
#include "progression/ui_view_ad_panel.h"
#include "progression/upgrade_tips.h"

namespace upshot::BeginLinks {

void OpenStore(const Ref<UIStorePanel>& store) {
  if (UIStorePanel* panel = store.Get()) panel->Active();
}

void OpenViewAd(const Ref<UIViewAdPanel>& offer) {
  if (UIViewAdPanel* panel = offer.Get()) panel->Active();
}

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
  // Only the button's own object is searched. Without a button the result is empty, which
  // ShowUpgradeTips and HideUpgradeTips pass over.
  return button ? button->Owner().GetComponent<UpgradeTips>() : nullptr;
}

void ShowUpgradeTips(const Ref<UpgradeTips>& tips) {
  if (UpgradeTips* t = tips.Get()) t->IsShowTips();
}

void HideUpgradeTips(const Ref<UpgradeTips>& tips) {
  if (UpgradeTips* t = tips.Get()) t->HideTips();
}

}  // namespace upshot::BeginLinks

/*
 * Recomputes the upgrades badge from scratch: hidden first, then shown again by an entry that can
 * be bought.
 */
#include "progression/upgrade_tips.h"

#include "foundation/wallet.h"
#include "platform/core/scene_object.h"
#include "progression/upgrade.h"

namespace upshot {

void UpgradeTips::IsShowTips() {
  HideTips();
  for (const Ref<Upgrade>& entry : upgradeList) {
    Upgrade* u = entry.Get();
    if (!u) continue;
    // Init() reads the stored level again, so the price tested below is current.
    u->Init();
    if (!u->IsMaxLevel() && Wallet::CanPay(u->price)) ShowTips();
  }
}

void UpgradeTips::HideTips() {
  if (SceneObject* badge = tips.Get()) badge->SetActive(false);
}

void UpgradeTips::ShowTips() {
  if (SceneObject* badge = tips.Get()) badge->SetActive(true);
}

}  // namespace upshot

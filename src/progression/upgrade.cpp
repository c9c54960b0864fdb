#include "progression/upgrade.h"

#include "foundation/common.h"
#include "foundation/prefs.h"
#include "foundation/wallet.h"
#include "level/coin_manager.h"
#include "platform/core/scene_object.h"
#include "platform/ui/localized_text.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "run/game_manager.h"
#include "run/player.h"
#include "screens/ui_main_panel.h"
#include "screens/ui_mrg.h"
#include "services/back_manager.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace upshot {

void Upgrade::Init() {
  // A stored level below the first is none the game wrote: read as the first, never as free.
  level = std::max(1, Prefs::Get(key));
  price = static_cast<int>(std::clamp<int64_t>(int64_t{level} * upgradePrice, 0, INT32_MAX));
  // Translated patterns, kept so by the labels' own LocalizedText: a language changed with the
  // list open relabels it.
  if (UiLabel* label = levelText.Get()) LocalizedText::Show(*label, "upgrade.level", std::to_string(level));
  if (UiLabel* label = priceText.Get()) {
    if (IsMaxLevel())
      LocalizedText::Show(*label, "upgrade.max");
    else
      LocalizedText::ShowPlain(*label, Common::GetStrByIntger(price));
  }
  if (!IsMaxLevel()) return;
  if (UiButton* button = upgradeBtn.Get()) {
    button->interactable = false;
    if (maxLook)
      if (auto* image = button->Owner().GetComponent<UiImage>()) image->sprite = maxLook;
  }
  if (SceneObject* hint = tips.Get()) hint->SetActive(false);
}

void Upgrade::UpgradeLevel() {
  // The top level is the last: a press that reaches here anyway buys nothing.
  if (IsMaxLevel()) return;
  if (!Wallet::CanPay(price)) {
    if (CoinManager* coins = CoinManager::Instance()) coins->ShowTips();
    return;
  }
  if (BackManager* audio = BackManager::Instance()) audio->PlaySound("Upgrade", 0.7f);
  // The price and the level in one commit.
  if (!Wallet::Spend(price, PrefsBatch().SetInt(key, level + 1))) return;
  Init();
  ApplyToRun();
}

void Upgrade::ApplyToRun() const {
  // Upgrades are bought on the start screen between runs, and the next run starts in the same
  // scene: its readers take the new level now rather than at the next scene load.
  if (GameManager* game = GameManager::Instance())
    if (Player* player = game->player.Get()) player->ReadJumpUpgrade();
  if (UIMrg* mrg = UIMrg::Instance())
    if (UIMainPanel* hud = mrg->Get<UIMainPanel>()) hud->ReadUpgrades();
}

}  // namespace upshot

#include "progression/upgrade.h"

#include <algorithm>
#include <cstdint>

#include "foundation/common.h"
#include "foundation/prefs.h"
#include "level/coin_manager.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "run/game_manager.h"
#include "run/player.h"
#include "screens/ui_main_panel.h"
#include "screens/ui_mrg.h"
#include "services/back_manager.h"

namespace upshot {

std::string Upgrade::Level(int num, LanguageType language) {
  const std::string n = std::to_string(num);
  switch (language) {
    case LanguageType::Chinese: return "等级 " + n;
    case LanguageType::ChineseTraditional: return "等級 " + n;
    case LanguageType::Arabic: return n + "المستوى ";
    default: return "Level " + n;
  }
}

std::string Upgrade::Level(int num) const { return Level(num, TextLanguage::current); }

void Upgrade::Init() {
  // A stored level below the first is none the game wrote: read as the first, never as free.
  level = std::max(1, Prefs::GetInt(Owner().Name(), 1));
  price = static_cast<int>(std::clamp<int64_t>(int64_t{level} * upgradePrice, 0, INT32_MAX));
  if (UiLabel* label = levelText.Get()) label->SetText(Level(level));
  if (UiLabel* label = priceText.Get()) label->SetText(Common::GetStrByIntger(price));
  if (!IsMaxLevel()) return;
  if (UiLabel* label = priceText.Get()) label->SetText("Max");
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
  if (CoinManager::totalCoin < price) {
    if (CoinManager* coins = CoinManager::Instance()) coins->ShowTips();
    return;
  }
  if (BackManager* audio = BackManager::Instance()) audio->PlaySound("Upgrade", 0.7f);
  // The price and the level in one commit.
  CoinManager::CoinCount(-price, PrefsBatch().SetInt(Owner().Name(), level + 1));
  Init();
  ApplyToRun();
}

void Upgrade::ApplyToRun() const {
  // Upgrades are bought on the start screen between runs, and the next run starts in the same
  // scene: its readers take the new level now rather than at the next scene load.
  if (GameManager* game = GameManager::Instance())
    if (Player* player = game->player.Get()) player->ReadJumpUpgrade();
  if (UIMrg* mrg = UIMrg::Instance())
    if (UIMainPanel* hud = mrg->uIMainPanel.Get()) hud->ReadUpgrades();
}

}  // namespace upshot

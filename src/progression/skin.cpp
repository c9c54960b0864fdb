#include "progression/skin.h"

#include "foundation/common.h"
#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "foundation/wallet.h"
#include "level/coin_manager.h"
#include "level/level_support.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "progression/ui_store_panel.h"
#include "run/player.h"
#include "services/google_ad_manager.h"

namespace upshot {
namespace {

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.Get()) o->SetActive(shown);
}

bool Shown(const Ref<SceneObject>& object) {
  const SceneObject* o = object.Get();
  return o && o->ActiveSelf();
}

/// The one way the store asks for an unlocking advert; nothing happens while none is ready.
void ShowUnlockAd() {
  if (GoogleAdManager* ads = GoogleAdManager::Instance()) ads->ShowRewardAd(AdType::UnlockSkin);
}

}  // namespace

void Skin::Init() {
  if (UiLabel* label = priceText.Get()) label->SetText(Common::GetStrByIntger(price));
  if (IsUnlocked())
    Unlock();
  else if (Wallet::Revealed(item))
    SetShown(lockBtn, false);  // revealed by a box: buyable, no longer a mystery
  ShowCard();
}

bool Skin::IsUnlocked() const { return Wallet::Owns(item); }

void Skin::Unlock() {
  SetShown(priceBtn, false);
  SetShown(adBtn, false);
  SetShown(lockBtn, false);
  SetSelect();
}

void Skin::Buy() {
  // A second press on an item already bought (the button is gone, but a script or a fast
  // double tap may still reach it) must not take the price again.
  if (IsUnlocked()) return;
  if (!Wallet::CanPay(price)) {
    if (CoinManager* coins = CoinManager::Instance()) coins->ShowTips();
    return;
  }
  LevelSupport::PlaySound("Buy", 1);
  // The price and the item in one commit: a kill between would take the coins for nothing.
  if (Wallet::Buy(item, price)) Unlock();
}

void Skin::ViewAd() {
  if (UIStorePanel* panel = Store()) panel->unlockObj = this;
  ShowUnlockAd();
}

void Skin::SetSelect() {
  SetShown(selectedBtn, false);
  SetShown(selectBtn, true);
  ShowCard();
}

void Skin::SetSelected() {
  LevelSupport::PlaySound("Click", 1);
  if (IsSkin())
    SelectedSkin();
  else
    SelectedBall();
}

bool Skin::TakeSelection(Ref<Skin>& selection) {
  SetShown(selectedBtn, true);
  SetShown(selectBtn, false);
  ShowCard();
  Skin* previous = selection.Get();
  // The same item selected again keeps everything as it is.
  if (previous && previous->item == item) return false;
  if (previous) previous->SetSelect();
  selection = this;
  return true;
}

void Skin::SelectedSkin() {
  if (UIStorePanel* panel = Store())
    if (TakeSelection(panel->selectedSkin)) panel->ChangeModelAni(Number());
  if (Player* player = LevelSupport::ScenePlayer()) player->SetSkin(Number());
  Prefs::SetInt(StoreKey::NowSkin, Number());
}

void Skin::SelectedBall() {
  if (UIStorePanel* panel = Store()) TakeSelection(panel->selectedBall);
  if (Player* player = LevelSupport::ScenePlayer()) player->SetBullet(Number());
  Prefs::SetInt(StoreKey::NowBall, Number());
}

Skin::Look Skin::CurrentLook() const {
  if (Shown(lockBtn)) return Look::Locked;
  if (Shown(priceBtn)) return Look::Revealed;
  return Shown(selectedBtn) ? Look::Selected : Look::Unlocked;
}

void Skin::ShowCard() {
  UiImage* image = card.Get();
  const Sprite& look = cardLooks[static_cast<size_t>(CurrentLook())];
  if (image && look) image->sprite = look;
}

UIStorePanel* Skin::Store() const {
  if (UIStorePanel* panel = store.Get()) return panel;
  return UIStorePanel::Instance();
}

}  // namespace upshot

#include "screens/ui_open_box_panel.h"

#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "foundation/wallet.h"
#include "platform/core/engine.h"
#include "platform/core/tweens.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "run/game_manager.h"
#include "screens/panel_window.h"
#include "screens/ui_success_settle_panel.h"
#include "services/google_ad_manager.h"

#include <algorithm>
#include <limits>
#include <string>

namespace upshot {

namespace {

/// The box's advert; its reward comes back through the grant registered in OnCreated. Nothing
/// happens while no advert is ready (or no ad manager is in the game).
void AskForOpenBoxAdvert() {
  if (GoogleAdManager* ads = GoogleAdManager::Kept()) ads->ShowRewardAd(AdType::OpenBox);
}

void Show(const Ref<SceneObject>& object) {
  if (SceneObject* o = object.Get()) o->SetActive(true);
}
}  // namespace

void UIOpenBoxPanel::OnCreated() {
  GoogleAdManager::RegisterGrant(AdType::OpenBox, *this, [this] { GetReward(); });
}

void UIOpenBoxPanel::OnDestroyed() { GoogleAdManager::UnregisterGrant(AdType::OpenBox, *this); }

bool UIOpenBoxPanel::IsSkinPrize() const {
  // Skin 0 is the one every player starts with: a box never holds it, whatever the level. A
  // skin bought already would be no prize at all.
  return index >= 1 && index < static_cast<int>(skinSpriteList.size()) && !Wallet::Owns(Prize());
}

int UIOpenBoxPanel::OwedBoxLevel() { return std::max(0, Prefs::Get(StoreKey::BossBoxLevel)); }

PrefsBatch UIOpenBoxPanel::Settled() {
  PrefsBatch writes;
  if (OwedBoxLevel() != 0) writes.SetInt(StoreKey::BossBoxLevel, 0);
  return writes;
}

StoreItem UIOpenBoxPanel::Prize() const { return StoreItems::Skin(index); }

void UIOpenBoxPanel::Active() {
  isClosing_ = false;
  isRewarded_ = false;
  PanelWindow::Show(Owner(), win.Get(), WindowStyle::OpenBox());
}

void UIOpenBoxPanel::Init() {
  // In "Main", the box of an earlier game's boss; in "Boss", the one just beaten (the win stored
  // it as owed, and mapLevel is still the boss level).
  boxLevel = OwedBoxLevel() > 0 ? OwedBoxLevel() : GameManager::Level();
  index = boxLevel / 10;
  isSkinPrize_ = IsSkinPrize();
  if (isSkinPrize_) {
    if (UiImage* picture = skin.Get()) {
      picture->sprite = skinSpriteList[static_cast<size_t>(index)];
      Tweens::Scale(picture->GetTransform(), 1, tuning.growSeconds).OnComplete([btn = adBtn] { Show(btn); });
    } else {
      Show(adBtn);
    }
    Wallet::Reveal(Prize());  // the store shows it with its price instead of the lock
  } else {
    const long long prize = static_cast<long long>(boxLevel) * tuning.coinsPerLevel + tuning.coinsBase;
    rewardCoin = static_cast<int>(std::clamp<long long>(prize, 0, std::numeric_limits<int>::max()));
    auto reveal = [label = coinText, btn = coinAdBtn, amount = rewardCoin] {
      if (UiLabel* l = label.Get()) l->SetText("+ " + std::to_string(amount));
      Show(btn);
    };
    if (SceneObject* pile = coin.Get())
      Tweens::Scale(pile->GetTransform(), 1, tuning.growSeconds).OnComplete(reveal);
    else
      reveal();
  }
  Show(skipBtn);
}

void UIOpenBoxPanel::OnFrame() {
  if (SceneObject* rays = BG.Get()) {
    Transform& t = rays->GetTransform();
    const float turn = tuning.raysPerSecond * GetEngine().Clock().DeltaTime();
    t.SetLocalRotation(Quat::FromAngleZ(turn) * t.LocalRotation());
  }
}

void UIOpenBoxPanel::ViewAd() {
  if (!isClosing_) AskForOpenBoxAdvert();
}

void UIOpenBoxPanel::GetReward() {
  // An advert watched to the end pays once, even if its reward arrives after a skip began
  // the close.
  if (isRewarded_) return;
  isRewarded_ = true;
  // The prize and the box's settling in one commit: a quit after it neither loses the prize
  // nor opens the box again.
  if (isSkinPrize_)
    Wallet::Unlock(Prize(), Settled());
  else
    Wallet::Credit(rewardCoin, Settled());
  UnActive();
}

void UIOpenBoxPanel::UnActive() {
  // The settlement raises the stored level once per showing: a second press of skip during
  // the close (or a reward arriving after it) must not show it twice.
  if (isClosing_) return;
  isClosing_ = true;
  // Skipped: the box is the player's no longer.
  if (!isRewarded_) Settled().Commit();
  const Ref<UIOpenBoxPanel> self(this);
  PanelWindow::Hide(Owner(), win.Get(), WindowStyle::OpenBox(), [self] {
    if (UIOpenBoxPanel* panel = self.Get()) panel->ShowSettlement();
  });
}

void UIOpenBoxPanel::ShowSettlement() {
  if (UISuccessSettlePanel* settle = successSettlePanel.Get()) settle->Active();
}

}  // namespace upshot

#include "progression/ui_sign_in_panel.h"

#include <algorithm>
#include <string>

#include "foundation/common.h"
#include "foundation/prefs.h"
#include "foundation/store_items.h"
#include "foundation/store_keys.h"
#include "foundation/wallet.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "progression/day.h"
#include "screens/panel_window.h"

namespace upshot {
namespace {

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

bool UISignInPanel::IsNewDay() { return Common::IsLaterDay(Prefs::Get(StoreKey::LastTime)); }

void UISignInPanel::OnFirstFrame() { InitDailyPanel(); }

void UISignInPanel::InitDailyPanel() {
  // A count below zero is no claim the game wrote: read as none rather than index before the row.
  signDays = std::max(0, Prefs::Get(StoreKey::SignNum));
  // Today's claim is shown as the taken entry, not as the next one.
  if (signDays > 0 && !IsNewDay()) --signDays;
  const int count = static_cast<int>(rewardsList.size());
  if (count == 0) return;
  const int index = signDays % count;
  for (int i = 0; i <= index; ++i)
    if (Day* day = rewardsList[i].Get()) day->ChangeStatus(i < index ? -1 : 0);
}

PrefsBatch UISignInPanel::AddSignDays() {
  ++signDays;
  return PrefsBatch().SetInt(StoreKey::SignNum, signDays);
}

int UISignInPanel::OwedBoxCoin() { return std::max(0, Prefs::Get(StoreKey::SignInBoxCoin)); }

void UISignInPanel::ShowTips() {
  SceneObject* t = tips.Get();
  if (!t) return;
  Tweens::KillTweensOf(*t);
  t->GetTransform().SetLocalPosition({0, 0, 0});
  t->SetActive(true);
  Ref<SceneObject> notice = t;
  Tweens::LocalMoveY(t->GetTransform(), tuning.tipsRise, tuning.tipsSeconds).OnComplete([notice] {
    SetShown(notice, false);
  });
}

void UISignInPanel::OpenBox(PrefsBatch claim) {
  const int b = std::max(0, Prefs::Get(StoreKey::BoxCount));
  if (static_cast<size_t>(b) >= StoreItems::kSignInBoxBalls.size()) {
    rewardCoin = tuning.boxCoins;
    claim.SetInt(StoreKey::SignInBoxCoin, rewardCoin).Commit();
    ShowBox(-1);
    return;
  }
  // The ball and the box's count with the day's claim, in one commit.
  claim.Add(Wallet::Unlocking(StoreItems::kSignInBoxBalls[static_cast<size_t>(b)]))
      .SetInt(StoreKey::BoxCount, b + 1)
      .Commit();
  if (b < static_cast<int>(unlockList.size()) && unlockList[b]) unlockList[b]();
  ShowBox(b);
}

void UISignInPanel::ShowBox(int ball) {
  isSkinReward = ball >= 0;
  SetShown(coinIcon, !isSkinReward);
  if (UiImage* icon = rewardIcon.Get()) {
    if (isSkinReward && ball < static_cast<int>(bulletList.size())) icon->sprite = bulletList[ball];
    icon->Owner().SetActive(isSkinReward);
  }
  if (SceneObject* back = boxBg.Get()) {
    back->GetTransform().SetLocalScale({0, 0, 0});
    Tweens::Scale(back->GetTransform(), 1, tuning.boxSeconds);
  }
  SetShown(boxPanel, true);
}

void UISignInPanel::GetBoxReward() {
  if (!isSkinReward && rewardCoin > 0) {
    // The coins and the box no longer owed, in one commit.
    Wallet::Credit(rewardCoin, PrefsBatch().SetInt(StoreKey::SignInBoxCoin, 0));
    // Taken once: a second press while the panel pops out gives nothing more.
    rewardCoin = 0;
  }
  SetShown(boxPanel, false);
  UnActive();
}

void UISignInPanel::Active() {
  PanelWindow::Show(Owner(), win.Get(), WindowStyle::SignIn());
  if (const int owed = OwedBoxCoin(); owed > 0) {
    rewardCoin = owed;
    ShowBox(-1);
  }
}

void UISignInPanel::UnActive() { PanelWindow::Hide(Owner(), win.Get(), WindowStyle::SignIn()); }

void UISignInPanel::ShowDoubleReward(int value) {
  rewardCoin = value;
  if (UiLabel* label = rewardText.Get()) label->SetText("X" + std::to_string(value));
  SceneObject* popup = doubleReward.Get();
  if (!popup) return;
  Ref<SceneObject> shownLater = no;
  Tweens::Scale(popup->GetTransform(), 1, 1).OnComplete([shownLater] { SetShown(shownLater, true); });
}

}  // namespace upshot

#include "progression/ui_sign_in_panel.h"

#include <algorithm>
#include <string>

#include "foundation/common.h"
#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "level/coin_manager.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "progression/day.h"
#include "screens/panel_window.h"

namespace upshot {
namespace {

/// What "LastTime" reads as before the first claim: a day long past.
constexpr std::string_view kNoSignIn = "01/01/2021";

/// The store keys of the balls the first and second box unlock.
const std::string kBoxBalls[] = {StoreKey::ItemKey("Ball", UISignInPanel::kBoxBallPositions[0]),
                                 StoreKey::ItemKey("Ball", UISignInPanel::kBoxBallPositions[1])};

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

bool UISignInPanel::IsNewDay() { return Common::IsLaterDay(Prefs::GetString(StoreKey::LastTime, kNoSignIn)); }

void UISignInPanel::OnFirstFrame() { InitDailyPanel(); }

void UISignInPanel::InitDailyPanel() {
  // A count below zero is no claim the game wrote: read as none rather than index before the row.
  signDays = std::max(0, Prefs::GetInt(StoreKey::SignNum, 0));
  // Today's claim is shown as the taken entry, not as the next one.
  if (signDays > 0 && !IsNewDay()) --signDays;
  const int count = static_cast<int>(rewardsList.size());
  if (count == 0) return;
  const int index = signDays % count;
  for (int i = 0; i <= index; ++i)
    if (Day* day = rewardsList[i].Get()) day->ChangeStatus(i < index ? -1 : 0);
}

void UISignInPanel::AddSignDays() {
  ++signDays;
  Prefs::SetInt(StoreKey::SignNum, signDays);
}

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

void UISignInPanel::OpenBox() {
  const int b = std::max(0, Prefs::GetInt(StoreKey::BoxCount, 0));
  if (b >= 2) {
    isSkinReward = false;
    rewardCoin = tuning.boxCoins;
    SetShown(coinIcon, true);
    if (UiImage* icon = rewardIcon.Get()) icon->Owner().SetActive(false);
  } else {
    isSkinReward = true;
    if (UiImage* icon = rewardIcon.Get()) {
      if (b < static_cast<int>(bulletList.size())) icon->sprite = bulletList[b];
      icon->Owner().SetActive(true);
    }
    SetShown(coinIcon, false);
    Prefs::SetInt(kBoxBalls[b], 1);
    if (b < static_cast<int>(unlockList.size()) && unlockList[b]) unlockList[b]();
    Prefs::SetInt(StoreKey::BoxCount, b + 1);
  }
  if (SceneObject* back = boxBg.Get()) {
    back->GetTransform().SetLocalScale({0, 0, 0});
    Tweens::Scale(back->GetTransform(), 1, tuning.boxSeconds);
  }
  SetShown(boxPanel, true);
}

void UISignInPanel::GetBoxReward() {
  if (!isSkinReward) {
    CoinManager::CoinCount(rewardCoin);
    // Taken once: a second press while the panel pops out gives nothing more.
    rewardCoin = 0;
  }
  SetShown(boxPanel, false);
  UnActive();
}

void UISignInPanel::Active() { PanelWindow::Show(Owner(), win.Get(), WindowStyle::SignIn()); }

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

/*
 * Sets the look of one sign-in entry and carries out its claim. ChangeStatus stores in isToday
 * whether a press may claim, so it has to run first: the flag starts false. GetReward and OpenBox
 * read it. Unset, a press only brings up the panel's tips; set, MarkClaimed gathers the claim's
 * writes in a PrefsBatch, which is committed together with the reward.
 */
#include "progression/day.h"

#include "foundation/common.h"
#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "foundation/wallet.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "progression/own_panel.h"
#include "progression/ui_sign_in_panel.h"
#include "services/back_manager.h"

#include <string>

namespace upshot {
namespace {

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.Get()) o->SetActive(shown);
}

void Play(const std::string& sound) {
  if (BackManager* audio = BackManager::Instance()) audio->PlaySound(sound, 1);
}

}  // namespace

void Day::OnFirstFrame() {
  // A price of 0 leaves the label as the scene made it.
  if (price > 0)
    if (UiLabel* label = priceText.Get()) label->SetText("X" + std::to_string(price));
}

void Day::SetClickable(bool clickable) {
  if (UiButton* b = button.Get()) b->interactable = clickable;
}

void Day::SetPulse(bool on) {
  // Stopped and put back to full size first, so a pulse cut off midway leaves no odd scale and a
  // new one starts from 1.
  pulse_.Kill();
  SceneObject* badge = claimBadge.Get();
  if (!badge) return;
  badge->GetTransform().SetLocalScale(Vec3::One());
  if (on)
    pulse_ = Tweens::Scale(badge->GetTransform(), tuning.pulseScale, tuning.pulseSeconds)
                 .SetLoops(-1, LoopType::Yoyo);
}

void Day::ChangeStatus(int num) {
  if (num == -1) {
    SetShown(bg, true);
    SetShown(received, true);
    SetClickable(false);
    SetPulse(false);
    return;
  }
  if (num != 0) {
    SetShown(bg, false);
    SetShown(received, false);
    return;
  }
  isToday = UISignInPanel::IsNewDay();
  SetShown(bg, !isToday);
  SetShown(received, !isToday);
  SetShown(checkedImg, isToday);
  SetPulse(isToday);
  if (!isToday) SetClickable(false);
}

void Day::MarkClaimed(PrefsBatch& claim) {
  // The panel's count rises in memory at once, while its write waits in the batch for the caller
  // to commit.
  if (UISignInPanel* panel = OwnPanel<UISignInPanel>(Owner())) claim.Add(panel->AddSignDays());
  claim.SetString(StoreKey::LastTime, Common::DeviceToday());
  SetShown(bg, true);
  SetShown(received, true);
  SetShown(checkedImg, false);
  SetClickable(false);
  SetPulse(false);
}

void Day::GetReward() {
  Play("Click");
  if (!isToday) {
    if (UISignInPanel* panel = OwnPanel<UISignInPanel>(Owner())) panel->ShowTips();
    return;
  }
  Play("Active");
  // The coins, the count and the date in one commit: a kill between would pay the day again.
  PrefsBatch claim;
  MarkClaimed(claim);
  Wallet::Credit(price, claim);
  Common::AddProgress(StoreKey::LoginTask, 1);
}

void Day::OpenBox() {
  UISignInPanel* panel = OwnPanel<UISignInPanel>(Owner());
  if (!isToday) {
    if (panel) panel->ShowTips();
    return;
  }
  Play("Active");
  PrefsBatch claim;
  // Fills the batch before the panel commits it with the box's content; without a panel the claim
  // is still committed below, so the day counts as taken.
  MarkClaimed(claim);
  // The box's content is stored with the claim (a ball, or its coins as still owed).
  if (panel)
    panel->OpenBox(claim);
  else
    claim.Commit();
}

}  // namespace upshot

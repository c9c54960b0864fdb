#include "progression/task.h"

#include <algorithm>
#include <string>

#include "foundation/common.h"
#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "foundation/wallet.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_slider.h"
#include "progression/own_panel.h"
#include "progression/ui_task_panel.h"
#include "services/back_manager.h"

namespace upshot {
namespace {

void SetLook(UiButton& button, const Sprite& look) {
  if (!look) return;
  if (auto* image = button.Owner().GetComponent<UiImage>()) image->sprite = look;
}

/// The task's key for the day its panel's list stands for; today's without a panel.
std::string ProgressKey(const Task& task) {
  if (const UITaskPanel* panel = OwnPanel<UITaskPanel>(task.Owner())) return panel->DayKey(task.taskName);
  return Common::TodayKey(task.taskName);
}

}  // namespace

void Task::OnEnabled() {
  // Kept once, on the first enabling: after a slide the current x is no longer the home position.
  if (!homeKept_) {
    homeX_ = GetTransform().LocalPosition().x;
    homeKept_ = true;
  }
  InitTask();
}

void Task::InitTask() {
  if (taskStatus != TaskStatus::Uncompleted) return;
  const int target = std::max(1, maxProgress);
  const int p = std::clamp(Prefs::GetInt(ProgressKey(*this), 0), 0, target);
  nowProgress = p;
  if (UiSlider* s = slider.Get()) s->SetValue(static_cast<float>(p) / static_cast<float>(target));
  if (UiLabel* label = nowProgressText.Get()) label->SetText(std::to_string(p) + "/" + std::to_string(maxProgress));
  UiButton* button = rewardBtn.Get();
  if (nowProgress < maxProgress) {
    if (button) {
      button->interactable = false;
      SetLook(*button, waitingLook);
    }
  } else {
    tweener.Kill();
    if (button) {
      Transform& t = button->GetTransform();
      t.SetLocalScale(Vec3::One());
      button->interactable = true;
      SetLook(*button, claimableLook);
      tweener = Tweens::Scale(t, tuning.pulseScale, tuning.pulseSeconds)
                    .SetLoops(-1, LoopType::Yoyo);
    }
    taskStatus = TaskStatus::Completed;
  }
  if (UiLabel* label = rewardCoinText.Get()) label->SetText(std::to_string(rewardCoin));
}

void Task::CompleteTask() {
  // One reward per task and day, however often the button is pressed while the entry slides.
  if (taskStatus != TaskStatus::Completed) return;
  taskStatus = TaskStatus::Received;
  if (BackManager* audio = BackManager::Instance()) audio->PlaySound("Task", 1);
  // The list's mark, the task's "taken" and the coins in one commit: the reward is paid once.
  PrefsBatch reward;
  if (UITaskPanel* panel = OwnPanel<UITaskPanel>(Owner())) reward.Add(panel->MarkTaken(*this));
  reward.SetInt(ProgressKey(*this), maxProgress + 1);
  tweener.Kill();
  if (UiButton* button = rewardBtn.Get()) {
    button->interactable = false;
    button->GetTransform().SetLocalScale(Vec3::One());
  }
  // The coins are the player's from the press on: leaving before the slide ends loses nothing.
  Wallet::Credit(rewardCoin, reward);
  Ref<SceneObject> entry = &Owner();
  Tweens::LocalMoveX(GetTransform(), tuning.slideX, tuning.slideSeconds).OnComplete([entry] {
    if (SceneObject* e = entry.Get()) e->SetActive(false);
  });
}

int Task::Slot() const { return StoreKey::DailyTaskSlot(taskName); }

void Task::ResetForNewDay() {
  tweener.Kill();
  // A slide still running would keep moving the entry and hide it on completion.
  Tweens::KillTweensOf(Owner());
  taskStatus = TaskStatus::Uncompleted;
  if (homeKept_) {
    Vec3 at = GetTransform().LocalPosition();
    at.x = homeX_;
    GetTransform().SetLocalPosition(at);
  }
  Owner().SetActive(true);
  // Needed for an entry that was already active; if enabling has just brought the task to
  // Completed, this call returns at the status check.
  InitTask();
}

}  // namespace upshot

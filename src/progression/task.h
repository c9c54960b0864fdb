#pragma once
// One daily task of the task panel. Its name (one of StoreKey::kDailyTasks) is the base of the
// day key that holds its progress ("GoldTask" + today's date) and gives its place in the day's
// list of taken rewards; the scene names the entry's object after it too.

#include "foundation/game_types.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/tween.h"
#include "platform/render/sprite.h"

#include <string_view>

namespace upshot {

class UiButton;
class UiLabel;
class UiSlider;

class Task : public Component {
 public:
  TaskStatus taskStatus = TaskStatus::Uncompleted;
  // Configured in the scene.
  std::string_view taskName;     ///< one of StoreKey::kDailyTasks
  int maxProgress = 1;           ///< the task's daily target
  Ref<UiLabel> nowProgressText;  ///< "p/max"
  Ref<UiSlider> slider;          ///< p / max
  int rewardCoin = 0;
  Ref<UiLabel> rewardCoinText;
  Ref<UiButton> rewardBtn;        ///< takes the reward once the target is reached
  /// The reward button's looks while it waits and once it can be taken (unset: unchanged).
  Sprite waitingLook, claimableLook;

  int nowProgress = 0;
  Tween tweener;                  ///< the pulse of a reward waiting to be taken

  struct Tuning {
    float pulseScale = 1.2f;
    float pulseSeconds = 1;
    float slideX = 1200;          ///< where a taken entry slides to, local units
    float slideSeconds = 0.8f;
  } tuning;

  void OnEnabled() override;

  /// Shows today's progress; a task at its target waits, pulsing, for its reward to be taken.
  void InitTask();
  /// The reward button: marks the task taken for today, gives the coins and slides the entry out.
  void CompleteTask();
  /// Back to a fresh day's entry: in place, shown, counting from today's progress.
  void ResetForNewDay();
  /// The task's place in the day's list of taken rewards; -1 for a name that is no daily task.
  int Slot() const;

 private:
  float homeX_ = 0;
  bool homeKept_ = false;
};

}  // namespace upshot

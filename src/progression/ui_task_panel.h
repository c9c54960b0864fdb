#pragma once
// The five daily tasks. Progress is counted where things happen (Common::AddProgress); the panel
// shows it, hands out each reward once a day and keeps the start screen's task badge in step.
// Days follow the trusted clock, so winding the device clock back replays nothing. The panel
// holds one day's list: open over midnight, it starts the new day's list on the next frame,
// and a press on the old day's list counts for the old day only. The day's list of taken rewards
// is kept in the order of StoreKey::kDailyTasks, whatever order the entries are shown in.

#include "foundation/prefs.h"
#include "foundation/singleton.h"
#include "foundation/store_keys.h"
#include "platform/core/ref.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/prefs.h"
#include "foundation/singleton.h"
#include "platform/core/ref.h"

namespace upshot {

class Task;

class UITaskPanel : public Singleton<UITaskPanel> {
 public:
  static constexpr int kTaskCount = static_cast<int>(StoreKey::kDailyTasks.size());

  // Configured in the scene.
  Ref<SceneObject> win;             ///< the window, popped in and out
  std::vector<Ref<Task>> taskList;  ///< the entries, in the order shown
  Ref<SceneObject> noTask;          ///< the notice once every reward of the day is taken
  /// Shows (true) or hides the badge on the way into the panel; wired by the scene's flow, as
  /// the badge sits on the start screen below. Unset: no badge.
  std::function<void(bool)> showBadge;

  /// Per task, in the order of StoreKey::kDailyTasks: 1 once today's reward is taken.
  std::vector<int> taskStatusList;
  int taskCount = kTaskCount;       ///< rewards not yet taken today

  struct Tuning {
    float noTaskDelay = 1.5f;  ///< seconds after enabling before the notice is decided
  } tuning;

  void OnCreated() override;
  void OnEnabled() override;
  /// A new day on the trusted clock while the panel is open: the new day's list.
  void OnFrame() override;

  /// Reads today's taken rewards (a new day stores a fresh list) and sets the entries.
  void InitTaskList();
  /// The badge: shown while a reached task waits for its reward, else hidden.
  void VerTask();
  void ShowNoTask();
  void Active();
  void UnActive();
  /// Marks `task` taken today; the list's write, to be committed with the reward.
  PrefsBatch MarkTaken(const Task& task);

  /// The key of `base` for the day whose list the panel holds (today's before the first).
  std::string DayKey(std::string_view base) const;

 private:
  /// Whether `task` has reached its target, by `day`'s key, with its reward still to take.
  bool Waiting(const Task* task, std::string_view day) const;
  void ShowBadge(bool shown) const;

  std::string shownDay_;  ///< the stored date of the list held; empty before the first
};

}  // namespace upshot

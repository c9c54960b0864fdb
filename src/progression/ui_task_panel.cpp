#include "progression/ui_task_panel.h"

#include <string>

#include "foundation/common.h"
#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "progression/task.h"
#include "screens/panel_window.h"

namespace upshot {
namespace {

Routine AfterDelay(float seconds, Ref<UITaskPanel> panel) {
  co_await Wait(seconds);
  if (UITaskPanel* p = panel.Get()) p->ShowNoTask();
}

}  // namespace

void UITaskPanel::OnCreated() { taskStatusList.assign(kTaskCount, 0); }

void UITaskPanel::OnEnabled() { InitTaskList(); }

void UITaskPanel::OnFrame() {
  if (!shownDay_.empty() && Common::TodayText() != shownDay_) InitTaskList();
}

std::string UITaskPanel::DayKey(std::string_view base) const {
  return shownDay_.empty() ? Common::TodayKey(base) : StoreKey::DayKey(base, shownDay_);
}

void UITaskPanel::InitTaskList() {
  const std::string_view today = Common::TodayText();
  // The entries of another day's list (the panel open over midnight) start again from the top.
  const bool dayChanged = !shownDay_.empty() && shownDay_ != today;
  shownDay_.assign(today);
  taskCount = kTaskCount;
  const std::string key = DayKey(StoreKey::TaskList);
  std::vector<int> stored = Prefs::GetIntArray(key);
  if (stored.empty() || dayChanged)
    for (const Ref<Task>& entry : taskList)
      if (Task* t = entry.Get()) t->ResetForNewDay();
  if (stored.empty()) {
    // A new day (also one that began while the game ran): nothing taken yet, every entry back.
    taskStatusList.assign(kTaskCount, 0);
    Common::RecordToday();
    Prefs::SetIntArray(key, taskStatusList);
    ShowNoTask();
    return;
  }
  // A list of another length is none the game wrote: what it holds counts, the rest is untaken.
  stored.resize(kTaskCount, 0);
  taskStatusList = stored;
  for (int taken : taskStatusList)
    if (taken > 0) --taskCount;
  for (const Ref<Task>& entry : taskList) {
    Task* t = entry.Get();
    if (!t) continue;
    const int slot = t->Slot();
    if (slot >= 0 && taskStatusList[static_cast<size_t>(slot)] > 0)
      t->Owner().SetActive(false);
    else
      t->InitTask();
    if (Waiting(t, shownDay_)) ShowBadge(true);
  }
  StartRoutine(AfterDelay(tuning.noTaskDelay, this));
}

bool UITaskPanel::Waiting(const Task* task, std::string_view day) const {
  if (!task) return false;
  const int slot = task->Slot();
  if (slot < 0 || slot >= static_cast<int>(taskStatusList.size())) return false;
  // Read from the store, where the progress is counted: right also before the entry has been
  // shown today, and for progress counted while the panel was closed.
  return taskStatusList[static_cast<size_t>(slot)] == 0 &&
         Prefs::GetInt(StoreKey::DayKey(task->taskName, day), 0) == task->maxProgress;
}

void UITaskPanel::ShowBadge(bool shown) const {
  if (showBadge) showBadge(shown);
}

void UITaskPanel::VerTask() {
  // Today's list as stored: the panel may not have been opened yet today. The entries keep the
  // day they were shown for: opening the panel sets them again.
  const std::string today(Common::TodayText());
  std::vector<int> stored = Prefs::GetIntArray(StoreKey::DayKey(StoreKey::TaskList, today));
  stored.resize(kTaskCount, 0);
  taskStatusList = stored;
  bool any = false;
  for (const Ref<Task>& entry : taskList) any = Waiting(entry.Get(), today) || any;
  ShowBadge(any);
}

void UITaskPanel::ShowNoTask() {
  if (SceneObject* notice = noTask.Get()) notice->SetActive(taskCount <= 0);
}

PrefsBatch UITaskPanel::MarkTaken(const Task& task) {
  PrefsBatch writes;
  const int slot = task.Slot();
  if (slot < 0 || slot >= static_cast<int>(taskStatusList.size())) return writes;
  taskStatusList[static_cast<size_t>(slot)] = 1;
  // The list's own day: a press on the list of a day just ended writes nothing of the new one.
  return writes.SetIntArray(DayKey(StoreKey::TaskList), taskStatusList);
}

void UITaskPanel::Active() { PanelWindow::Show(Owner(), win.Get(), WindowStyle::Task()); }

void UITaskPanel::UnActive() {
  // Closing a panel that is not open (the start screen does so once after loading, to set the
  // badge) only checks the tasks: no sound, no window.
  if (!Owner().ActiveInHierarchy()) {
    VerTask();
    return;
  }
  Ref<UITaskPanel> self = this;
  PanelWindow::Hide(Owner(), win.Get(), WindowStyle::Task(), [self] {
    if (UITaskPanel* p = self.Get()) p->VerTask();
  });
}

}  // namespace upshot

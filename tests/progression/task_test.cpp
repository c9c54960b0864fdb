// The daily tasks through the real scene: progress by the trusted clock's day, one reward per
// task and day, the slide-out, the notice once all are taken, and a fresh list every day.

#include "foundation/common.h"
#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "foundation/wallet.h"
#include "platform/core/tween.h"
#include "platform/ui/ui_slider.h"
#include "progression/progression_rig.h"

#include <algorithm>
#include <vector>

namespace upshot {
namespace {

// Feeds progress to the daily tasks through Common::AddProgress, then opens the panel and taps
// rewards to check texts, coins, stored flags and the start screen's badge. Progress and taken
// flags are stored under keys ending in the trusted clock's date, so a new date starts from empty
// keys and nothing has to be cleared. Each test begins with a restart on 2026-12-23, which also
// pops up the sign-in; OpenTasks closes that first.
class TaskTest : public ProgressionRig {
 protected:
  TaskTest() { Restart(); }

  // Adds the steps one at a time, so a run such as 60 hits on a target of 50 passes through the
  // target and goes on calling after it.
  void Hits(std::string_view task, int n) {
    for (int i = 0; i < n; ++i) Common::AddProgress(task, 1);
  }
  /// Every task at its target: each waits for its reward.
  void CompleteAll() {
    for (std::string_view name : {StoreKey::LoginTask, StoreKey::GoldTask, StoreKey::BoxTask, StoreKey::BossTask,
                                  StoreKey::WatchTask})
      Hits(name, Common::TaskMaxNum(name));
  }
};

TEST_F(TaskTest, SixtyGoldHitsShowFiftyOfFiftyAndAfterTheClaimChangeNothingThatDay) {
  Hits(StoreKey::GoldTask, 60);
  OpenTasks();
  Task& gold = TaskNamed(StoreKey::GoldTask);
  EXPECT_EQ(ProgressText(StoreKey::GoldTask), "50/50");
  EXPECT_FLOAT_EQ(gold.slider->Value(), 1);
  EXPECT_EQ(gold.taskStatus, TaskStatus::Completed);
  EXPECT_TRUE(gold.rewardBtn->interactable);
  EXPECT_TRUE(gold.tweener.IsActive()) << "a reward waiting to be taken pulses";
  EXPECT_FALSE(TaskNamed(StoreKey::BoxTask).rewardBtn->interactable) << "a task short of its target waits";

  TapReward(StoreKey::GoldTask);
  TapReward(StoreKey::GoldTask);  // while it slides out
  EXPECT_EQ(Wallet::Coins(), 300) << "one reward, however often pressed";
  Frames(60);
  EXPECT_FALSE(gold.Owner().ActiveSelf()) << "the taken entry has slid out";
  EXPECT_EQ(gold.taskStatus, TaskStatus::Received);
  EXPECT_EQ(Prefs::GetIntArray("TaskList12/23/2026"), (std::vector<int>{0, 1, 0, 0, 0}));

  Hits(StoreKey::GoldTask, 10);
  EXPECT_EQ(Prefs::GetInt("GoldTask12/23/2026", 0), 51) << "a taken task counts no further";
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) Restart();
    OpenTasks();
    EXPECT_FALSE(Find(TaskPath(StoreKey::GoldTask)).ActiveSelf()) << "still taken, pass " << pass;
    EXPECT_TRUE(Find(TaskPath(StoreKey::BoxTask)).ActiveSelf());
    CloseTasks();
  }
  EXPECT_EQ(Wallet::Coins(), 300);
}

TEST_F(TaskTest, TheNextTrustedDateShowsEveryTaskAtZeroWhateverTheDeviceClockSays) {
  Hits(StoreKey::GoldTask, 50);
  Hits(StoreKey::BoxTask, 7);
  OpenTasks();
  TapReward(StoreKey::GoldTask);
  Frames(60);
  // The device clock goes back a day but the trusted one on: the device's date plays no part.
  SetDeviceDay("2026-12-22");
  // The clocks now disagree by two days, so zeros can appear only if the trusted date picks the
  // keys.
  SetTrustedDay("2026-12-24");
  Restart();
  OpenTasks();
  // The list holds a taken task, a partly done one and untouched ones; all must look alike on the
  // new date.
  for (const Ref<Task>& entry : Tasks().taskList) {
    Task& t = *entry;
    EXPECT_TRUE(t.Owner().ActiveSelf()) << t.Owner().Name();
    EXPECT_EQ(t.nowProgressText->Text(), "0/" + std::to_string(t.maxProgress)) << t.Owner().Name();
    EXPECT_FALSE(t.rewardBtn->interactable) << t.Owner().Name();
  }
}

TEST_F(TaskTest, ADayThatBeginsWhileThePanelIsOpenBringsTheTakenEntriesBack) {
  Hits(StoreKey::GoldTask, 50);
  OpenTasks();
  TapReward(StoreKey::GoldTask);
  Frames(60);
  CloseTasks();
  SetTrustedDay("2026-12-24");
  OpenTasks();
  Task& gold = TaskNamed(StoreKey::GoldTask);
  EXPECT_TRUE(gold.Owner().ActiveSelf()) << "a new day's tasks are all open";
  EXPECT_EQ(gold.nowProgressText->Text(), "0/50");
  EXPECT_EQ(Prefs::GetIntArray("TaskList12/24/2026"), (std::vector<int>{0, 0, 0, 0, 0}));
  Hits(StoreKey::GoldTask, 50);
  CloseTasks();
  OpenTasks();
  TapReward(StoreKey::GoldTask);
  EXPECT_EQ(Wallet::Coins(), 600) << "the new day's reward is there to take";
}

TEST_F(TaskTest, APanelOpenOverMidnightStartsTheNewDaysListAndAnOldPressWritesOnlyTheOldDay) {
  trustedClock.Set(*ParseLocalTime("2026-12-23T23:59:50"));
  Hits(StoreKey::GoldTask, 50);
  Hits(StoreKey::BoxTask, 50);
  OpenTasks();
  Task& gold = TaskNamed(StoreKey::GoldTask);
  Task& box = TaskNamed(StoreKey::BoxTask);
  ASSERT_TRUE(gold.rewardBtn->interactable);

  trustedClock.Set(*ParseLocalTime("2026-12-24T00:00:05"));
  gold.CompleteTask();  // pressed in the frame the day turns, before the panel has looked
  EXPECT_EQ(Wallet::Coins(), 300) << "the old day's reward, earned on the old day";
  EXPECT_EQ(Prefs::GetInt("GoldTask12/23/2026", 0), 51);
  EXPECT_EQ(Prefs::GetIntArray("TaskList12/23/2026"), (std::vector<int>{0, 1, 0, 0, 0}));
  EXPECT_FALSE(Prefs::HasKey("GoldTask12/24/2026"));
  EXPECT_FALSE(Prefs::HasKey("TaskList12/24/2026"));

  Frames(1);
  EXPECT_EQ(Prefs::GetIntArray("TaskList12/24/2026"), (std::vector<int>{0, 0, 0, 0, 0}))
      << "the new day's list";
  EXPECT_EQ(Prefs::GetString(StoreKey::LatestDay), "12/24/2026");
  TapReward(StoreKey::BoxTask);  // the old day's 50 boxes do not count for the new day
  Frames(60);
  EXPECT_EQ(Wallet::Coins(), 300);
  for (Task* t : {&gold, &box}) {
    EXPECT_TRUE(t->Owner().ActiveSelf()) << t->Owner().Name();
    EXPECT_EQ(t->nowProgressText->Text(), "0/50") << t->Owner().Name();
    EXPECT_FALSE(t->rewardBtn->interactable) << t->Owner().Name();
  }
  EXPECT_EQ(Prefs::GetInt("BoxTask12/23/2026", 0), 50) << "the old day's untaken reward stays the old day's";
  EXPECT_EQ(Prefs::GetIntArray("TaskList12/24/2026"), (std::vector<int>{0, 0, 0, 0, 0}));

  Hits(StoreKey::GoldTask, 50);  // the new day's own reward
  CloseTasks();
  OpenTasks();
  TapReward(StoreKey::GoldTask);
  EXPECT_EQ(Wallet::Coins(), 600);
  EXPECT_EQ(Prefs::GetIntArray("TaskList12/24/2026"), (std::vector<int>{0, 1, 0, 0, 0}));
}

TEST_F(TaskTest, TakingEveryRewardShowsTheNoticeOnTheNextOpening) {
  CompleteAll();
  OpenTasks();
  EXPECT_FALSE(Tasks().noTask->ActiveSelf());
  for (const Ref<Task>& entry : Tasks().taskList) TapReward(entry->Owner().Name());
  Frames(60);
  EXPECT_EQ(Wallet::Coins(), 100 + 300 + 300 + 500 + 300);
  CloseTasks();
  OpenTasks();
  EXPECT_EQ(Tasks().taskCount, 0);
  Frames(60);  // 1.5 s after the panel opened
  EXPECT_TRUE(Tasks().noTask->ActiveSelf());
}

// The day's list of taken rewards is kept by task, not by where the panel shows it: with the
// rows in the opposite order, the gold task's reward marks the gold task's place, and the next
// opening hides the gold row only.
TEST_F(TaskTest, RowsShownInAnotherOrderMarkTheirOwnTask) {
  std::vector<Ref<Task>>& rows = Tasks().taskList;
  std::reverse(rows.begin(), rows.end());
  SceneObject& list = Find(ui_names::kTaskList);
  for (const Ref<Task>& row : rows) {
    row->Owner().SetParent(nullptr);
    row->Owner().SetParent(&list);
  }
  Hits(StoreKey::GoldTask, 50);
  OpenTasks();
  TapReward(StoreKey::GoldTask);
  Frames(60);
  EXPECT_EQ(Prefs::GetIntArray("TaskList12/23/2026"), (std::vector<int>{0, 1, 0, 0, 0}));
  CloseTasks();
  OpenTasks();
  for (const Ref<Task>& row : rows)
    EXPECT_EQ(row->Owner().ActiveSelf(), row->taskName != StoreKey::GoldTask) << row->taskName;
  EXPECT_EQ(Tasks().taskCount, 4);
}

TEST_F(TaskTest, TheStartScreensBadgeShowsWhileAReachedTaskWaitsForItsReward) {
  Hits(StoreKey::BossTask, 1);
  // No frame runs between the hit and this check, so adding the progress shows the badge directly.
  // One hit is enough to reach this task's target.
  EXPECT_TRUE(IsOpen(ui_names::kTaskTips)) << "a task reaching its target shows the badge";
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) Restart();  // the loading's check of the tasks finds it again
    EXPECT_TRUE(IsOpen(ui_names::kTaskTips)) << pass;
    OpenTasks();
    CloseTasks();
    EXPECT_TRUE(IsOpen(ui_names::kTaskTips)) << "closing with a reward untaken keeps it, pass " << pass;
  }
  OpenTasks();
  TapReward(StoreKey::BossTask);
  Frames(60);
  CloseTasks();
  EXPECT_FALSE(IsOpen(ui_names::kTaskTips)) << "nothing waits";
  // The target was reached and the reward taken, so this hit must not count as reaching it a
  // second time.
  Hits(StoreKey::BossTask, 1);
  EXPECT_FALSE(IsOpen(ui_names::kTaskTips)) << "a taken task shows no badge again";
}

}  // namespace
}  // namespace upshot

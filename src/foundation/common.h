#pragma once
// Game rules shared by many screens: how coin amounts are written, the daily task targets and
// how a day's task progress is counted, and the price and reward tables. No state of its own
// beyond today's date kept for the day: task progress lives in the player's store under day keys.

#include <string>
#include <string_view>

namespace upshot {

class Common {
 public:
  Common() = delete;

  /// A compact coin text: below 1000 (negatives included) the plain integer; up to 999999 in
  /// thousands with one decimal ("1.5K", "1000.0K" at 999999); up to 999999999 in millions
  /// ("1.0M"); above in billions ("1.0B"). The decimal separator is the device culture's.
  static std::string GetStrByIntger(int value);

  /// The daily target of a task: LoginTask 1, GoldTask 50, BoxTask 50, BossTask 1, WatchTask 3;
  /// any other name 1. Exact, case-sensitive names.
  static int TaskMaxNum(std::string_view name);

  /// Adds `num` to today's progress of task `name`, capped at its target. A task already at or
  /// above its target (completed, or target + 1 once its reward is taken) is left as it is. A
  /// task at its target afterwards raises TaskTargetReached.
  static void AddProgress(std::string_view name, int num);

  /// The trusted clock's current local date in the stored form ("12/18/2023"), the same in
  /// every culture. Kept for the day: asking allocates nothing. Transient: valid until the
  /// next call.
  static std::string_view TodayText();

  /// The day key of `base` for today: `base` followed by TodayText() ("GoldTask12/18/2023").
  /// The task panel builds its keys from the same text, so that both always agree on the day.
  static std::string TodayKey(std::string_view base);

  /// Before the first key of a new day is written: raises the store's newest recorded day
  /// ("LatestDay") to today, so that no lost anchor of the trusted clock opens an earlier one.
  static void RecordToday();

  /// Whether today, by the device's local clock, is a later calendar day than `lastDate`, a
  /// stored date as "LastTime" holds it (another culture's form, as earlier versions wrote,
  /// is read too). A text that is no date (damaged) counts as an earlier day, so that the
  /// day's sign-in is offered rather than lost.
  static bool IsLaterDay(std::string_view lastDate);

  /// Today by the device's local clock in the stored form: what "LastTime" holds after a
  /// sign-in claim, and what IsLaterDay reads back.
  static std::string DeviceToday();
};

/// Raised on the event bus (Tool::EventManager) by Common::AddProgress while a task stands at its
/// target with its reward to take: the start screen's task badge shows. `name` is the task's.
struct TaskTargetReached {
  std::string_view name;
};

}  // namespace upshot

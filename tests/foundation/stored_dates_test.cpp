// The start's reading of the store's dates: an earlier version's culture forms rewritten in the
// stored form, the newest day's task keys gathered, the newest day recorded.

#include "foundation/stored_dates.h"

#include "foundation/store_keys.h"
#include "support/counting_store.h"
#include "platform/system/key_value_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace upshot {
namespace {

using std::chrono::sys_days;

sys_days Day(int year, unsigned month, unsigned day) {
  return sys_days(std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day));
}

const sys_days kToday = Day(2026, 12, 23);

TEST(StoredDates, TheLastSignInOfAnyCultureIsRewrittenInTheStoredFormOnce) {
  struct Case {
    const char* stored;
    const char* after;
  };
  const Case cases[] = {
      {"12/23/2026", "12/23/2026"},                                          // en_US: unchanged
      {"23.12.2026", "12/23/2026"},                                          // de_DE
      {"23/12/2569", "12/23/2026"},                                          // th_TH
      {"\u06F1\u06F4\u06F0\u06F5/\u06F1\u06F0/\u06F0\u06F2", "12/23/2026"},  // fa_IR
      {"22/12/2026", "12/22/2026"},                                          // en_GB
      {"garbage", "garbage"},  // no date: kept, and the day's sign-in offered
  };
  for (const Case& c : cases) {
    MemoryStore store;
    store.SetString(StoreKey::LastTime, c.stored);
    StoredDates::Migrate(store, kToday);
    EXPECT_EQ(store.GetString(StoreKey::LastTime), c.after) << c.stored;
    EXPECT_EQ(StoredDates::LatestDay(store), kToday) << "a store without task keys starts at today";
  }
}

TEST(StoredDates, AfterTheFirstStartAStoredFormTextIsReadAsItStands) {
  MemoryStore store;
  store.SetString(StoreKey::LastTime, "06/05/2026");  // written by this version on June 5
  StoredDates::Migrate(store, Day(2026, 6, 5));
  store.SetString(StoreKey::LastTime, "05/06/2026");  // the claim of May 6
  StoredDates::Migrate(store, Day(2026, 6, 5));
  EXPECT_EQ(store.GetString(StoreKey::LastTime), "05/06/2026") << "not swapped to today";
  store.SetString(StoreKey::LastTime, "05.06.2026");  // an earlier version run again
  StoredDates::Migrate(store, Day(2026, 6, 5));
  EXPECT_EQ(store.GetString(StoreKey::LastTime), "06/05/2026");
}

// Six locales on one day under an earlier version: six lists and progress keys for one day.
// The day's keys in the stored form get the most progress and every reward taken under any.
TEST(StoredDates, TheNewestDaysTaskKeysOfEveryFormAreGathered) {
  MemoryStore store;
  store.SetString("TaskList23.12.2026", "0|1|0|0|0");
  store.SetString("TaskList23/12/2569", "0|0|0|1|0");
  store.SetString("TaskList12/23/2026", "1|0|0|0|0");
  store.SetInt("GoldTask23.12.2026", 51);  // taken
  store.SetInt("GoldTask23/12/2569", 12);
  store.SetInt("BoxTask2026/12/23", 7);
  store.SetInt("WatchTask\u06F1\u06F4\u06F0\u06F5/\u06F1\u06F0/\u06F0\u06F2", 2);
  store.SetInt("GoldTask22.12.2026", 50);  // the day before stays as it was
  store.SetString("TaskListNotADate", "1|1|1|1|1");
  store.SetInt("MapLevel", 7);

  StoredDates::Migrate(store, kToday);
  EXPECT_EQ(store.GetString("TaskList12/23/2026"), "1|1|0|1|0");
  EXPECT_EQ(store.GetInt("GoldTask12/23/2026", -1), 51);
  EXPECT_EQ(store.GetInt("BoxTask12/23/2026", -1), 7);
  EXPECT_EQ(store.GetInt("WatchTask12/23/2026", -1), 2);
  EXPECT_FALSE(store.HasKey("LoginTask12/23/2026")) << "no key made from nothing";
  EXPECT_FALSE(store.HasKey("GoldTask12/22/2026"));
  EXPECT_EQ(store.GetInt("GoldTask22.12.2026", -1), 50);
  EXPECT_EQ(StoredDates::LatestDay(store), kToday);

  // Gathered once: the next start leaves the day's keys to the game.
  store.SetInt("GoldTask12/23/2026", 20);
  StoredDates::Migrate(store, kToday);
  EXPECT_EQ(store.GetInt("GoldTask12/23/2026", -1), 20);
}

// A start cut short must leave the earlier version's texts or the rewritten ones, never some of
// each: everything the start rewrites is one commit, and a start with nothing to rewrite makes none.
TEST(StoredDates, TheStartsRewritesAreOneCommit) {
  struct Case {
    const char* name;
    bool latestDayKnown;
    std::vector<std::vector<std::string>> commits;
  };
  const Case cases[] = {
      {"first start", false, {{"LastTime", "TaskList12/23/2026", "GoldTask12/23/2026", "LatestDay"}}},
      {"a later start", true, {{"LastTime"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CountingStore store;
    store.values.SetString(StoreKey::LastTime, "23.12.2026");
    store.values.SetInt("GoldTask23.12.2026", 12);
    store.values.SetString("TaskList23.12.2026", "0|1|0|0|0");
    if (c.latestDayKnown) store.values.SetString(StoreKey::LatestDay, "12/23/2026");
    StoredDates::Migrate(store, kToday);
    EXPECT_EQ(store.commits, c.commits);
    EXPECT_EQ(store.GetString(StoreKey::LastTime), "12/23/2026");

    store.commits.clear();
    StoredDates::Migrate(store, kToday);
    EXPECT_TRUE(store.commits.empty()) << "nothing left to rewrite";
  }
}

TEST(StoredDates, TheNewestRecordedDayMayLieAheadOfTheDevice) {
  MemoryStore store;
  store.SetInt("LoginTask30.12.2026", 2);
  StoredDates::Migrate(store, kToday);
  EXPECT_EQ(StoredDates::LatestDay(store), Day(2026, 12, 30));
  EXPECT_EQ(store.GetInt("LoginTask12/30/2026", -1), 2);

  store.SetString(StoreKey::LatestDay, "not a date");
  EXPECT_EQ(StoredDates::LatestDay(store), std::nullopt);
}

}  // namespace
}  // namespace upshot

// The shared economy rules: coin texts, task targets and the per-day task progress.

#include "foundation/common.h"

#include "foundation/game_fixture.h"
#include "foundation/store_keys.h"
#include "platform/system/clocks.h"

#include <climits>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace upshot {
namespace {

// Checks how Common shortens coin amounts, which target a task name gets, and how progress is
// counted under keys made of a task name and the trusted clock's day. The clock starts two minutes
// before midnight, so a test that advances it by three minutes lands on the next day. Progress is
// added through Common and then read straight from the fixture's store, with -1 as the default so
// that an absent key cannot pass for a count.
class CommonTest : public GameFixture {
 protected:
  CommonTest() { trustedClock.Set(*ParseLocalTime("2023-12-18T23:58:00")); }
};

TEST_F(CommonTest, CoinTextsAreCompactWithOneDecimal) {
  struct Case {
    int value;
    const char* text;
  };
  // Amounts up to 99999 are written in full. Above that the suffix depends on the rounded value:
  // 999949 gives 999.9K, but 999950 would round to 1000.0K and so becomes 1.0M. The negative
  // amounts here stay plain.
  const Case cases[] = {
      {999, "999"},
      {1040, "1040"},
      {99999, "99999"},
      {100000, "100.0K"},
      {150049, "150.0K"},
      {999949, "999.9K"},
      {999950, "1.0M"},
      {999999, "1.0M"},
      {1000000, "1.0M"},
      {999940000, "999.9M"},
      {999950000, "1.0B"},
      {999999999, "1.0B"},
      {1000000000, "1.0B"},
      {INT_MAX, "2.1B"},
      {0, "0"},
      {-5, "-5"},
      {-1500, "-1500"},
  };
  for (const Case& c : cases) EXPECT_EQ(Common::GetStrByIntger(c.value), c.text) << c.value;
}

TEST_F(CommonTest, CoinTextsUseTheDeviceCulturesDecimalSeparator) {
  Culture german("de_DE");
  engine.GetServices().culture = &german;
  EXPECT_EQ(Common::GetStrByIntger(150000), "150,0K");
  EXPECT_EQ(Common::GetStrByIntger(2500000), "2,5M");
  engine.GetServices().culture = nullptr;
  EXPECT_EQ(Common::GetStrByIntger(150000), "150.0K") << "US English without a culture service";
}

TEST(CommonTaskMaxNum, TargetsByExactName) {
  struct Case {
    const char* name;
    int target;
  };
  // Names match exactly, case and spaces included. Other names, even an empty one, get 1, so
  // "goldtask" and "GoldTask " both miss the 50 of GoldTask.
  const Case cases[] = {{"LoginTask", 1}, {"GoldTask", 50}, {"BoxTask", 50}, {"BossTask", 1},
                        {"WatchTask", 3}, {"goldtask", 1},  {"", 1},         {"GoldTask ", 1}};
  for (const Case& c : cases) EXPECT_EQ(Common::TaskMaxNum(c.name), c.target) << '"' << c.name << '"';
}

TEST_F(CommonTest, ProgressStopsAtTheTargetAndAClaimedTaskIsLeftAlone) {
  const std::string key = "GoldTask12/18/2023";
  ASSERT_EQ(Common::TodayKey(StoreKey::GoldTask), key);
  for (int i = 0; i < 51; ++i) Common::AddProgress(StoreKey::GoldTask, 1);
  EXPECT_EQ(store.GetInt(key, -1), 50);

  store.SetInt(key, 51);  // the task panel's mark of a claimed reward
  // 51 is one past the target of 50, so clamping here would turn it back into 50 and erase the
  // mark.
  Common::AddProgress(StoreKey::GoldTask, 1);
  EXPECT_EQ(store.GetInt(key, -1), 51);

  for (int i = 0; i < 3; ++i) Common::AddProgress(StoreKey::WatchTask, 1);
  EXPECT_EQ(store.GetInt("WatchTask12/18/2023", -1), 3);
  // A name without a target of its own has a target of 1, so a single step completes it.
  Common::AddProgress("SomeOtherTask", 1);
  EXPECT_EQ(store.GetInt("SomeOtherTask12/18/2023", -1), 1);
}

TEST_F(CommonTest, ANewDayOnTheTrustedClockStartsAfreshUnderANewKey) {
  for (int i = 0; i < 4; ++i) Common::AddProgress(StoreKey::BoxTask, 1);
  trustedClock.Advance(std::chrono::minutes(3));
  deviceClock.Set(*ParseLocalTime("2023-12-18T10:00:00"));  // the device clock does not decide
  Common::AddProgress(StoreKey::BoxTask, 1);
  EXPECT_EQ(store.GetInt("BoxTask12/18/2023", -1), 4);
  EXPECT_EQ(store.GetInt("BoxTask12/19/2023", -1), 1);
}

// The day keys do not follow the culture: a locale switched during the day (as earlier
// versions let it) keeps counting the same day's tasks.
TEST_F(CommonTest, EveryCultureCountsTheDaysTasksUnderOneKey) {
  const char* cultures[] = {"de_DE", "en_GB", "th_TH", "fa_IR", "ar_SA", "zh_CN", "en_US"};
  for (const char* name : cultures) {
    Culture device(name);
    engine.GetServices().culture = &device;
    EXPECT_EQ(Common::TodayText(), "12/18/2023") << name;
    Common::AddProgress(StoreKey::GoldTask, 1);
  }
  // The last device object died with its loop pass, so the service pointer has to be moved off it
  // before the culture is used again.
  engine.GetServices().culture = &culture;
  EXPECT_EQ(store.GetInt("GoldTask12/18/2023", -1), 7);
  EXPECT_EQ(store.All().size(), 2U) << "the progress and the newest recorded day, nothing more";
}

TEST_F(CommonTest, TheFirstKeyOfANewDayRecordsTheDayAsTheNewest) {
  Common::AddProgress(StoreKey::BoxTask, 1);
  EXPECT_EQ(store.GetString(StoreKey::LatestDay), "12/18/2023");
  trustedClock.Advance(std::chrono::minutes(3));  // past midnight
  Common::AddProgress(StoreKey::BoxTask, 1);
  EXPECT_EQ(store.GetString(StoreKey::LatestDay), "12/19/2023");
  // As text, 01/05/2024 sorts before 12/19/2023, so the days must be compared as dates for the
  // later one to be kept.
  store.SetString(StoreKey::LatestDay, "01/05/2024");  // a later day recorded before
  Common::AddProgress(StoreKey::GoldTask, 1);
  EXPECT_EQ(store.GetString(StoreKey::LatestDay), "01/05/2024") << "never lowered";
}

TEST_F(CommonTest, ProgressNeverWrapsWhateverIsAdded) {
  Common::AddProgress(StoreKey::GoldTask, INT_MAX);
  EXPECT_EQ(store.GetInt("GoldTask12/18/2023", -1), 50);
}

}  // namespace
}  // namespace upshot

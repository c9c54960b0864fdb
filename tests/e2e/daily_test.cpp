// The day's sign-in and tasks across launches of the game in one data directory, with the
// clocks started by --now: the sign-in follows the device's date, the tasks the trusted clock,
// which a device clock set back does not move.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/game_run.h"
#include "support/scoped_env.h"

namespace upshot::e2e {
namespace {

std::string Tap(int frame, std::string_view path) {
  return R"({"frame": )" + std::to_string(frame) + R"(, "tap": ")" + std::string(path) + R"("})";
}

std::string DayPath(int i) { return std::string(ui_names::kSignInDays) + "/Day" + std::to_string(i); }

std::string RewardPath(std::string_view task) {
  return std::string(ui_names::kTaskList) + "/" + std::string(task) + "/" + std::string(ui_names::kTaskRewardButton);
}

/// The values of the stored keys that begin with `prefix`, in key order.
std::vector<nlohmann::json> Keyed(const GameRun& run, const std::string& prefix) {
  std::vector<nlohmann::json> found;
  for (const auto& [key, value] : run.dump["store"].items())
    if (key.rfind(prefix, 0) == 0) found.push_back(value);
  return found;
}

class DailyTest : public ::testing::Test {
 protected:
  DailyTest() { launch.SignInDue(); }

  /// One launch at `now` playing `events`, long enough for the taps to settle.
  GameRun On(const std::string& now, const std::string& events, uint64_t frames = 150) {
    launch.Script(events);
    GameRun run = launch.Run(frames, 1, {"--now", now});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    return run;
  }
  int Stored(const GameRun& run, const std::string& key) { return run.dump["store"].value(key, 0); }

  GameLaunch launch;
};

TEST_F(DailyTest, ASignInClaimHoldsAcrossRestartsAndTheDeviceClockSetBack) {
  GameRun run = On("2026-12-23T09:00:00", Tap(5, DayPath(0)));
  EXPECT_EQ(Stored(run, "SignNum"), 1);
  EXPECT_EQ(run.dump["totalCoin"], 100);

  // The same day, and then the day before by the device: the row opened by hand has nothing due.
  const std::string again = Tap(5, ui_names::kSignButton) + "," + Tap(50, DayPath(0)) + "," + Tap(55, DayPath(1));
  for (const char* now : {"2026-12-23T20:00:00", "2026-12-22T09:00:00"}) {
    run = On(now, again);
    EXPECT_EQ(Stored(run, "SignNum"), 1) << now;
    EXPECT_EQ(run.dump["totalCoin"], 100) << now;
  }

  run = On("2026-12-24T09:00:00", Tap(5, DayPath(1)));
  EXPECT_EQ(Stored(run, "SignNum"), 2) << "the next day the next entry is due, and opens by itself";
  EXPECT_EQ(run.dump["totalCoin"], 300);
}

TEST_F(DailyTest, TasksFollowTheTrustedDateNotTheDeviceClock) {
  const std::string claimLogin = Tap(5, DayPath(0)) + "," + Tap(10, ui_names::kSignInClose) + "," +
                                 Tap(60, ui_names::kTaskButton) + "," + Tap(110, RewardPath("LoginTask"));
  GameRun run = On("2026-12-23T09:00:00", claimLogin);
  EXPECT_EQ(run.dump["totalCoin"], 100 + 100) << "the sign-in's coins and the sign-in task's reward";
  EXPECT_EQ(Keyed(run, "TaskList"), std::vector<nlohmann::json>{"1|0|0|0|0"});
  EXPECT_EQ(Keyed(run, "LoginTask"), std::vector<nlohmann::json>{2}) << "taken: the target and one more";

  // The device a day back: the trusted clock is still on the day of the claim, which stays taken.
  const std::string openTasks = Tap(5, ui_names::kTaskButton) + "," + Tap(60, RewardPath("LoginTask"));
  run = On("2026-12-22T09:00:00", openTasks);
  EXPECT_EQ(run.dump["totalCoin"], 200);
  EXPECT_EQ(Keyed(run, "TaskList"), std::vector<nlohmann::json>{"1|0|0|0|0"}) << "no day of its own";

  // The next trusted date starts every task afresh.
  run = On("2026-12-24T09:00:00", Tap(5, ui_names::kSignInClose) + "," + Tap(60, ui_names::kTaskButton));
  EXPECT_EQ(Keyed(run, "TaskList"), (std::vector<nlohmann::json>{"1|0|0|0|0", "0|0|0|0|0"}));
  EXPECT_EQ(run.dump["totalCoin"], 200);
}

/// Opens the sign-in by hand and presses its first two entries, then takes the sign-in task's
/// reward: a claim and a reward if the day were open again, nothing otherwise.
std::string TryEverything() {
  return Tap(5, ui_names::kSignButton) + "," + Tap(50, DayPath(0)) + "," + Tap(55, DayPath(1)) + "," +
         Tap(60, ui_names::kSignInClose) + "," + Tap(110, ui_names::kTaskButton) + "," +
         Tap(160, RewardPath("LoginTask"));
}

// The game reads the locale's name from the environment, as the culture and the language do;
// it needs no locale generated on the machine.
TEST_F(DailyTest, OneSignInAndOneSetOfTasksADayWhateverTheLocale) {
  GameRun run;
  {
    const ScopedEnv locale("LC_ALL", "de_DE.UTF-8");
    run = On("2026-12-23T08:00:00", Tap(5, DayPath(0)) + "," + Tap(10, ui_names::kSignInClose) + "," +
                                        Tap(60, ui_names::kTaskButton) + "," +
                                        Tap(110, RewardPath("LoginTask")));
  }
  ASSERT_EQ(Stored(run, "SignNum"), 1);
  ASSERT_EQ(run.dump["totalCoin"], 200);
  int hour = 9;
  for (const char* name :
       {"en_GB.UTF-8", "th_TH.UTF-8", "fa_IR.UTF-8", "ar_SA.UTF-8", "zh_CN.UTF-8", "en_US.UTF-8"}) {
    const ScopedEnv locale("LC_ALL", name);
    run = On("2026-12-23T" + std::string(hour < 10 ? "0" : "") + std::to_string(hour) + ":00:00",
             TryEverything(), 220);
    ++hour;
    EXPECT_EQ(Stored(run, "SignNum"), 1) << name;
    EXPECT_EQ(run.dump["totalCoin"], 200) << name;
    EXPECT_EQ(run.dump["store"].value("LastTime", ""), "12/23/2026") << name;
    EXPECT_EQ(Keyed(run, "TaskList"), std::vector<nlohmann::json>{"1|0|0|0|0"}) << name;
    EXPECT_EQ(Keyed(run, "LoginTask"), std::vector<nlohmann::json>{2}) << name;
  }
  // The next day under the locale of the last run before it: neither blocked nor doubled.
  const ScopedEnv locale("LC_ALL", "en_GB.UTF-8");
  run = On("2026-12-24T09:00:00", Tap(5, DayPath(1)));
  EXPECT_EQ(Stored(run, "SignNum"), 2);
  EXPECT_EQ(run.dump["totalCoin"], 400);
}

// What an earlier version stored under Thai (Buddhist years), read on the same day under
// British English: the day stays claimed and its task taken, the next day opens.
TEST_F(DailyTest, AnEarlierVersionsThaiDatesReadOnUnderAnotherLocale) {
  launch.StoreTexts({{"LastTime", "23/12/2569"}, {"TaskList23/12/2569", "1|0|0|0|0"}})
      .Store({{"SignNum", 1}, {"LoginTask23/12/2569", 2}, {"TotalCoin", 200}});
  const ScopedEnv locale("LC_ALL", "en_GB.UTF-8");
  GameRun run = On("2026-12-23T18:00:00", TryEverything(), 220);
  EXPECT_EQ(Stored(run, "SignNum"), 1);
  EXPECT_EQ(run.dump["totalCoin"], 200);
  EXPECT_EQ(run.dump["store"].value("LastTime", ""), "12/23/2026") << "rewritten in the stored form";
  EXPECT_EQ(run.dump["store"].value("TaskList12/23/2026", ""), "1|0|0|0|0");
  run = On("2026-12-24T09:00:00", Tap(5, DayPath(1)));
  EXPECT_EQ(Stored(run, "SignNum"), 2);
}

// The anchor of the trusted clock deleted and the device a few days back: the newest day in
// the store holds the date, so no earlier day's tasks appear.
TEST_F(DailyTest, ADeletedAnchorOpensNoEarlierDay) {
  const std::string openTasks = Tap(5, ui_names::kSignInClose) + "," + Tap(60, ui_names::kTaskButton);
  GameRun run = On("2026-12-23T09:00:00", openTasks);
  ASSERT_EQ(Keyed(run, "TaskList").size(), 1U);
  for (const char* now : {"2026-12-20T09:00:00", "2026-12-21T09:00:00"}) {
    std::filesystem::remove(launch.DataDir() / "trusted-clock");
    run = On(now, openTasks);
    EXPECT_EQ(Keyed(run, "TaskList").size(), 1U) << now;
    EXPECT_EQ(run.dump["store"].value("LatestDay", ""), "12/23/2026") << now;
  }
}

TEST(Upgrades, StepsBoughtOnTheStartScreenCountInTheRunThatFollows) {
  GameLaunch launch;
  launch.Store({{"TotalCoin", 2000}});
  // The launch inherits the environment; it is set only while it runs.
  setenv("UPSHOT_PILOT_UPGRADES", "1", 1);
  const GameRun run = launch.Run(600, 3, {"--autoplay"});
  unsetenv("UPSHOT_PILOT_UPGRADES");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const nlohmann::json& store = run.dump["store"];
  const int bullet = store.value("Bullet", 1), health = store.value("Health", 1), jump = store.value("Jump", 1);
  EXPECT_GT(health, 1) << "the pilot bought the cheap steps of every upgrade";
  EXPECT_GT(jump, 1);
  EXPECT_LT(store.value("TotalCoin", 0), 400) << "and went on until no step was affordable";
  EXPECT_TRUE(run.dump["isStart"].get<bool>()) << "then played";
  EXPECT_EQ(run.dump["hud"]["maxHealthCount"], health + 2) << "with the hearts bought, without a restart";
  EXPECT_EQ(run.dump["hud"]["maxBulletCount"], bullet / 3 + 10);
}

TEST(Upgrades, APlayerWhoGoesHomeToUpgradeAfterAVictoryPlaysTheNextLevelFromItsStart) {
  GameLaunch launch;
  setenv("UPSHOT_PILOT_UPGRADES", "1", 1);
  const GameRun run = launch.Run(3600, 1, {"--autoplay"});
  unsetenv("UPSHOT_PILOT_UPGRADES");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_GT(run.dump["store"].value("Bullet", 1), 1) << "level 1's coins bought a step at home";
  EXPECT_TRUE(WonLevel(run.dump, 2)) << "and level 2 was played from its ground up, not above its finish";
}

}  // namespace
}  // namespace upshot::e2e

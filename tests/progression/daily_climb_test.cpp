// Today's climb's rules: the seed and shape of a day, its best, the streak, and the first
// finish's reward paid once per day, with the clock set back or not.

#include "progression/daily_climb.h"

#include "foundation/game_fixture.h"
#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "foundation/wallet.h"

#include <gtest/gtest.h>

#include <set>

namespace upshot {
namespace {

using namespace std::chrono;
using Attempt = DailyClimb::Attempt;

// Checks the daily climb's rules on fixed dates. Seeds and shapes are worked out from their
// arguments alone, while the fixture's tests go through Settle, which keeps the day's best, the
// streak, the last day and the coins in the store. Calls within one test therefore build on each
// other, and their order is part of the case. Days are sys_days, so adding days(n) crosses month
// and year ends correctly. Only the last test reads a clock; the others pass the day in.
sys_days Day(int y, unsigned m, unsigned d) { return sys_days(year{y} / month{m} / day{d}); }

class DailyClimbTest : public GameFixture {
 protected:
  // Taken from the tuning, so a change to the reward does not break these tests.
  static constexpr int kReward = DailyClimb::kTuning.firstFinishCoins;
};

TEST(DailyClimbSeed, SameForTheSameDateAndDifferentForEveryOtherDay) {
  EXPECT_EQ(DailyClimb::SeedFor(Day(2027, 1, 2)), DailyClimb::SeedFor(Day(2027, 1, 2)));
  // A pinned value: the seed must not change with the build or the platform.
  EXPECT_EQ(DailyClimb::SeedFor(Day(1970, 1, 1)), 0xE220A8397B1DCDAFULL);
  // A set drops duplicates, so a size of 800 means no two days share a seed. The run goes from
  // 2026-01-01 to 2028-03-10, over two year ends and a leap day.
  std::set<uint64_t> seeds;
  for (int i = 0; i < 800; ++i) seeds.insert(DailyClimb::SeedFor(Day(2026, 1, 1) + days(i)));
  EXPECT_EQ(seeds.size(), 800u);
}

TEST(DailyClimbShape, GrowsFromMondayToSundayAndKeepsToTheKindsThereAre) {
  // 2027-01-04 is a Monday.
  const DailyClimb::Shape monday = DailyClimb::ShapeFor(Day(2027, 1, 4), 11);
  EXPECT_EQ(monday.rows, 11);
  EXPECT_EQ(monday.templates, 5);
  DailyClimb::Shape before = monday;
  // Six strict rises from 5 need at least 11 kinds by Sunday, which is exactly how many are passed
  // in.
  for (int i = 1; i < 7; ++i) {
    const DailyClimb::Shape shape = DailyClimb::ShapeFor(Day(2027, 1, 4) + days(i), 11);
    EXPECT_GT(shape.rows, before.rows) << i;
    EXPECT_GT(shape.templates, before.templates) << i;
    before = shape;
  }
  EXPECT_EQ(before.rows, 29) << "Sunday";
  // The same Sunday with fewer kinds is held to 7, and a negative count gives none.
  EXPECT_EQ(DailyClimb::ShapeFor(Day(2027, 1, 10), 7).templates, 7);
  EXPECT_EQ(DailyClimb::ShapeFor(Day(2027, 1, 10), -3).templates, 0);
}

TEST_F(DailyClimbTest, TheFirstFinishOfADayPaysOnceAndTheBestKeepsTheFastest) {
  const sys_days today = Day(2027, 1, 2);
  EXPECT_TRUE(DailyClimb::RewardOpen(today));
  // A defeat first: it is the day's best until a finish, and pays no reward.
  DailyClimb::Outcome o = DailyClimb::Settle(today, {false, 0, 40}, 30);
  EXPECT_TRUE(o.newBest);
  EXPECT_EQ(o.rewardCoins, 0);
  EXPECT_EQ(o.streak, 1);
  EXPECT_EQ(Wallet::Coins(), 30) << "coins caught count as in any level";

  // An attempt is finished, centiseconds, height, so this is a finish in 60 seconds. It replaces
  // the defeat, whose height comes back as the previous best.
  o = DailyClimb::Settle(today, {true, 6000, 0}, 20);
  EXPECT_TRUE(o.newBest);
  ASSERT_TRUE(o.previousBest);
  EXPECT_EQ(o.previousBest->height, 40);
  EXPECT_EQ(o.rewardCoins, kReward);
  // The 30 coins from the defeat and the 20 from this run, plus the reward.
  EXPECT_EQ(Wallet::Coins(), 50 + kReward);
  EXPECT_EQ(Prefs::GetInt(StoreKey::TotalCoin, 0), 50 + kReward);

  struct Case {
    Attempt attempt;
    bool newBest;
    int bestCentiseconds;
  };
  // The rows build on each other: the third lowers the best to 5000, so the fourth only ties it
  // and is not a new best.
  const Case repeats[] = {
      {{true, 7000, 0}, false, 6000},  // slower
      {{false, 0, 999}, false, 6000},  // a defeat never beats a finish
      {{true, 5000, 0}, true, 5000},   // faster
      {{true, 5000, 0}, false, 5000},  // the same time
  };
  for (const Case& c : repeats) {
    o = DailyClimb::Settle(today, c.attempt, 0);
    EXPECT_EQ(o.newBest, c.newBest) << c.attempt.centiseconds;
    EXPECT_EQ(o.rewardCoins, 0) << "no reward for a repeat";
    EXPECT_EQ(o.streak, 1) << "the same day again keeps the streak";
    ASSERT_TRUE(DailyClimb::Best(today));
    EXPECT_TRUE(DailyClimb::Best(today)->finished);
    EXPECT_EQ(DailyClimb::Best(today)->centiseconds, c.bestCentiseconds);
  }
  EXPECT_EQ(Wallet::Coins(), 50 + kReward);
}

TEST_F(DailyClimbTest, TheStreakCountsDaysInARowAndTheCalendarShowsTheLastSeven) {
  const sys_days first = Day(2027, 1, 1);
  struct Case {
    int dayOffset;
    int streak;
  };
  // Playing offset 2 twice leaves the streak at 3. Offset 3 is missed, so offset 4 starts again
  // from 1.
  const Case days_[] = {{0, 1}, {1, 2}, {2, 3}, {2, 3}, {4, 1}, {5, 2}};
  for (const Case& c : days_)
    EXPECT_EQ(DailyClimb::Settle(first + days(c.dayOffset), {true, 100 * (c.dayOffset + 1), 0}, 0).streak,
              c.streak)
        << c.dayOffset;
  EXPECT_EQ(DailyClimb::Streak(), 2);

  // The week ends on the day passed in, so index 0 is the day before the first, 2026-12-31.
  const auto week = DailyClimb::LastWeek(first + days(5));
  // Days -1 .. 5: none on -1 and 3.
  const bool played[7] = {false, true, true, true, false, true, true};
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(week[i].has_value(), played[i]) << i;
    if (played[i]) {
      // Each day was settled with 100 * (offset + 1), and index i is offset i - 1, so entry i must
      // hold 100 * i. An entry shifted by one day would show here.
      EXPECT_EQ(week[i]->centiseconds, 100 * static_cast<int>(i)) << i;
    }
  }
}

TEST_F(DailyClimbTest, AStreakShowsBrokenOnceADayPassesUnplayed) {
  DailyClimb::Settle(Day(2027, 1, 1), {true, 100, 0}, 0);
  DailyClimb::Settle(Day(2027, 1, 2), {true, 100, 0}, 0);
  EXPECT_EQ(DailyClimb::StreakOn(Day(2027, 1, 2)), 2);
  EXPECT_EQ(DailyClimb::StreakOn(Day(2027, 1, 3)), 2) << "still alive until the day ends unplayed";
  // Nothing is settled in between: the streak is judged from the last day played, and January 3
  // has now gone by without a climb.
  EXPECT_EQ(DailyClimb::StreakOn(Day(2027, 1, 4)), 0);
}

TEST_F(DailyClimbTest, AFinishCommitsItsGhostAndEmptiesTheGhostsOfDaysOffTheCalendar) {
  const sys_days today = Day(2027, 1, 20);
  // The calendar covers today and the six days before it, so 6 is the last day kept and 7 the
  // first dropped. 31 days back is 2026-12-20, over the year end.
  for (int back : {1, 6, 7, 20, 31}) Prefs::SetString(DailyClimb::GhostKey(today - days(back)), "ghost");
  PrefsBatch with;
  with.SetString(DailyClimb::GhostKey(today), "today's");
  // The pruning joins the batch that already holds today's ghost, before Settle receives it, so
  // the ghost, the erasures and the result are stored together.
  DailyClimb::PruneGhosts(today, with);
  DailyClimb::Settle(today, {true, 4000, 0}, 0, with);
  EXPECT_EQ(Prefs::GetString(DailyClimb::GhostKey(today)), "today's");
  for (int back : {1, 6}) EXPECT_EQ(Prefs::GetString(DailyClimb::GhostKey(today - days(back))), "ghost") << back;
  for (int back : {7, 20, 31}) EXPECT_EQ(Prefs::GetString(DailyClimb::GhostKey(today - days(back))), "") << back;
  // Pins the key's format, month first and padded with zeros. Ghosts already stored could not be
  // found under a different one.
  EXPECT_EQ(DailyClimb::GhostKey(today), "DailyGhost01/20/2027");
}

TEST_F(DailyClimbTest, TheClockSetBackNeverReopensADaysReward) {
  const sys_days today = Day(2027, 1, 2);
  EXPECT_EQ(DailyClimb::Settle(today, {true, 4000, 0}, 0).rewardCoins, kReward);
  // Yesterday, never played, and today again: neither pays; the streak is not cut.
  for (sys_days day : {today - days(1), today - days(30), today}) {
    const DailyClimb::Outcome o = DailyClimb::Settle(day, {true, 3000, 0}, 0);
    EXPECT_EQ(o.rewardCoins, 0);
    EXPECT_EQ(o.streak, 1);
    EXPECT_FALSE(DailyClimb::RewardOpen(day));
  }
  // Settling earlier days must not move the last day back, or today would count as new and pay
  // again.
  EXPECT_EQ(Prefs::GetString(StoreKey::DailyLastDay), "01/02/2027");
  EXPECT_EQ(Wallet::Coins(), kReward);
  // The next day pays again.
  EXPECT_EQ(DailyClimb::Settle(today + days(1), {true, 4000, 0}, 0).rewardCoins, kReward);
}

TEST_F(DailyClimbTest, TodayIsTheTrustedClocksDate) {
  // The two clocks are years apart, so a date taken from the device clock would fail the check.
  deviceClock.Set(*ParseLocalTime("2020-05-05T12:00:00"));
  trustedClock.Set(*ParseLocalTime("2027-01-02T12:00:00"));
  EXPECT_EQ(DailyClimb::Today(), Day(2027, 1, 2));
}

}  // namespace
}  // namespace upshot

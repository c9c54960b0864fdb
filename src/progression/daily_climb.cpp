#include "progression/daily_climb.h"

#include "foundation/common.h"
#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "foundation/wallet.h"
#include "platform/system/stored_date.h"

#include <climits>

#include <algorithm>

namespace upshot {
namespace {

using std::chrono::sys_days;

std::string DayKey(std::string_view base, sys_days day) {
  return StoreKey::DayKey(base, StoredDate(std::chrono::year_month_day(day)).Text());
}

/// A stored date key read back; nullopt when absent or damaged (a damaged one then counts as
/// no day, which can only shorten a streak, never pay a reward twice: see RewardOpen).
std::optional<sys_days> StoredDay(std::string_view key) {
  if (!Prefs::HasKey(key)) return std::nullopt;
  return StoredDate::Parse(Prefs::GetString(key));
}

/// Whether `a` is a better result than `b`.
bool Better(const DailyClimb::Attempt& a, const DailyClimb::Attempt& b) {
  if (a.finished != b.finished) return a.finished;
  return a.finished ? a.centiseconds < b.centiseconds : a.height > b.height;
}

}  // namespace

uint64_t DailyClimb::SeedFor(sys_days day) {
  // splitmix64's finaliser over the day number: one day apart gives unrelated seeds.
  uint64_t z =
      static_cast<uint64_t>(static_cast<int64_t>(day.time_since_epoch().count())) + 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

DailyClimb::Shape DailyClimb::ShapeFor(sys_days day, int available) {
  // Monday first: iso_encoding gives Monday 1 to Sunday 7.
  const int fromMonday = static_cast<int>(std::chrono::weekday(day).iso_encoding()) - 1;
  Shape shape;
  shape.rows = kTuning.mondayRows + kTuning.rowsPerDay * fromMonday;
  shape.templates =
      std::clamp(kTuning.mondayTemplates + kTuning.templatesPerDay * fromMonday, 0, std::max(available, 0));
  return shape;
}

std::optional<DailyClimb::Attempt> DailyClimb::Best(sys_days day) {
  const std::string time = DayKey(StoreKey::DailyTime, day);
  if (Prefs::HasKey(time)) {
    const int centiseconds = Prefs::GetInt(time, -1);
    if (centiseconds >= 0) return Attempt{true, centiseconds, 0};
  }
  const std::string height = DayKey(StoreKey::DailyHeight, day);
  if (Prefs::HasKey(height)) {
    const int reached = Prefs::GetInt(height, -1);
    if (reached >= 0) return Attempt{false, 0, reached};
  }
  return std::nullopt;
}

int DailyClimb::Streak() { return std::max(Prefs::Get(StoreKey::DailyStreak), 0); }

int DailyClimb::StreakOn(sys_days today) {
  const std::optional<sys_days> last = StoredDay(StoreKey::DailyLastDay);
  return last && *last + std::chrono::days(1) >= today ? Streak() : 0;
}

bool DailyClimb::RewardOpen(sys_days day) {
  const std::optional<sys_days> paid = StoredDay(StoreKey::DailyRewardDay);
  return !paid || day > *paid;
}

std::string DailyClimb::GhostKey(sys_days day) { return DayKey(StoreKey::DailyGhost, day); }

void DailyClimb::PruneGhosts(sys_days today, PrefsBatch& writes) {
  for (int back = 7; back <= 31; ++back) {
    const std::string key = GhostKey(today - std::chrono::days(back));
    if (!Prefs::GetString(key).empty()) writes.SetString(key, "");
  }
}

DailyClimb::Outcome DailyClimb::Settle(sys_days day, const Attempt& given, int coins, const PrefsBatch& with) {
  Attempt attempt = given;
  attempt.centiseconds = std::max(attempt.centiseconds, 0);
  attempt.height = std::max(attempt.height, 0);
  Outcome outcome;
  outcome.previousBest = Best(day);
  PrefsBatch writes;
  if (!outcome.previousBest || Better(attempt, *outcome.previousBest)) {
    outcome.newBest = true;
    if (attempt.finished)
      writes.SetInt(DayKey(StoreKey::DailyTime, day), attempt.centiseconds);
    else
      writes.SetInt(DayKey(StoreKey::DailyHeight, day), attempt.height);
  }
  // The streak counts calendar days played: the same day again keeps it, the next day adds
  // one, a gap starts again at 1. A day before the last one played (a clock set back) leaves
  // it alone rather than cutting it.
  const std::optional<sys_days> last = StoredDay(StoreKey::DailyLastDay);
  outcome.streak = Streak();
  if (!last || day > *last) {
    outcome.streak =
        last && day == *last + std::chrono::days(1) ? std::min(outcome.streak, INT_MAX - 1) + 1 : 1;
    writes.SetInt(StoreKey::DailyStreak, outcome.streak);
    writes.SetString(StoreKey::DailyLastDay, StoredDate(std::chrono::year_month_day(day)).Text());
  } else if (outcome.streak == 0) {
    outcome.streak = 1;
    writes.SetInt(StoreKey::DailyStreak, 1);
  }
  if (attempt.finished && RewardOpen(day)) {
    outcome.rewardCoins = kTuning.firstFinishCoins;
    writes.SetString(StoreKey::DailyRewardDay, StoredDate(std::chrono::year_month_day(day)).Text());
  }
  writes.Add(with);
  // The result, its streak, the reward, the coins caught and the ghost: one outcome, one commit.
  Wallet::Credit(Wallet::SaturatedAdd(std::max(coins, 0), outcome.rewardCoins), writes, Wallet::Show::Later);
  return outcome;
}

std::array<std::optional<DailyClimb::Attempt>, 7> DailyClimb::LastWeek(sys_days today) {
  std::array<std::optional<Attempt>, 7> week;
  for (int i = 0; i < 7; ++i) week[static_cast<size_t>(i)] = Best(today - std::chrono::days(6 - i));
  return week;
}

sys_days DailyClimb::Today() {
  // TodayText is the trusted clock's date in the stored form, which always parses.
  return StoredDate::Parse(Common::TodayText()).value_or(sys_days{});
}

}  // namespace upshot

#include "foundation/common.h"

#include "foundation/event_manager.h"
#include "foundation/game_types.h"
#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "platform/core/engine.h"
#include "platform/system/clocks.h"
#include "platform/system/culture.h"
#include "platform/system/stored_date.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace upshot {
namespace {

/// The device culture, or US English where a run has none configured.
const Culture& DeviceCulture() {
  if (Engine* engine = Engine::Current())
    if (const Culture* culture = engine->GetServices().culture) return *culture;
  // Static because a reference to it is handed out; an automatic object would be gone by the time
  // the caller used it.
  static const Culture fallback("en_US");
  return fallback;
}

/// Now on the trusted clock; the device clock, then the system clock, where a run has none.
TimePoint TrustedNow() {
  if (Engine* engine = Engine::Current()) {
    const Services& services = engine->GetServices();
    if (services.trustedClock) return services.trustedClock->Now();
    if (services.deviceClock) return services.deviceClock->Now();
  }
  return std::chrono::system_clock::now();
}

/// Now on the device's own clock; the system clock where a run has none.
TimePoint DeviceNow() {
  if (Engine* engine = Engine::Current())
    if (const Clock* clock = engine->GetServices().deviceClock) return clock->Now();
  return std::chrono::system_clock::now();
}

/// Today on the trusted clock, kept for the day it stands for: a gold block's hit asks for it
/// without formatting a date. Main thread only, as all game code.
struct TodayCache {
  TimePoint from{TimePoint::max()}, until{TimePoint::min()};  ///< the local day's bounds
  std::chrono::sys_days day{};
  StoredDate text{std::chrono::year_month_day{}};
};

const TodayCache& TrustedToday() {
  static TodayCache cache;
  const TimePoint now = TrustedNow();
  if (now >= cache.from && now < cache.until) return cache;
  const std::chrono::year_month_day date = LocalDate(now);
  cache.day = std::chrono::sys_days(date);
  cache.text = StoredDate(date);
  const std::optional<TimePoint> from = LocalDayStart(date);
  const std::optional<TimePoint> until =
      LocalDayStart(std::chrono::year_month_day(cache.day + std::chrono::days(1)));
  // Outside the clocks' years, or in a zone whose day does not hold `now`, nothing is kept.
  const bool held = from && until && *from <= now && now < *until;
  cache.from = held ? *from : TimePoint::max();
  cache.until = held ? *until : TimePoint::min();
  return cache;
}

/// The day key of `base` for today, built without the heap for the game's own task names.
class TodayKeyText {
 public:
  explicit TodayKeyText(std::string_view base) {
    const std::string_view date = TrustedToday().text.Text();
    if (base.size() + date.size() <= fixed_.size()) {
      std::copy(base.begin(), base.end(), fixed_.begin());
      std::copy(date.begin(), date.end(), fixed_.begin() + static_cast<std::ptrdiff_t>(base.size()));
      view_ = std::string_view(fixed_.data(), base.size() + date.size());
    } else {
      long_ = StoreKey::DayKey(base, date);
      view_ = long_;
    }
  }
  TodayKeyText(const TodayKeyText&) = delete;
  TodayKeyText& operator=(const TodayKeyText&) = delete;
  std::string_view View() const { return view_; }

 private:
  std::array<char, 48> fixed_{};
  std::string long_;
  std::string_view view_;
};

std::string Compact(float scaled, char suffix) {
  std::string text = DeviceCulture().FormatFixed1(scaled);
  text += suffix;
  return text;
}

}  // namespace

std::string Common::GetStrByIntger(int value) {
  constexpr int kExactBelow = 100000;
  // Single-precision division, as the amounts have always been written: it decides the rounding
  // of the rare amounts that sit on a half.
  const float v = static_cast<float>(value);
  // Below 100,000 the exact amount fits and is what prices are compared with: a balance of
  // 1040 against a price of 1000 must not read "1.0K".
  if (value < kExactBelow) return std::to_string(value);
  // An amount whose one decimal would read a thousand of one unit is written in the next ("1.0M",
  // never "1000.0K"), judged on the same single-precision quotient that is written.
  static constexpr char kUnits[] = {'K', 'M', 'B'};
  float scaled = v / 1000.0f;
  std::size_t unit = 0;
  while (unit + 1 < std::size(kUnits) && std::round(static_cast<double>(scaled) * 10) >= 10000) {
    scaled /= 1000.0f;
    ++unit;
  }
  return Compact(scaled, kUnits[unit]);
}

int Common::TaskMaxNum(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, int>, 5> kTargets{{
      {StoreKey::LoginTask, 1},
      {StoreKey::GoldTask, 50},
      {StoreKey::BoxTask, 50},
      {StoreKey::BossTask, 1},
      {StoreKey::WatchTask, 3},
  }};
  for (const auto& [task, target] : kTargets)
    if (task == name) return target;
  return 1;
}

std::string_view Common::TodayText() { return TrustedToday().text.Text(); }

std::string Common::TodayKey(std::string_view base) { return StoreKey::DayKey(base, TodayText()); }

void Common::RecordToday() {
  const TodayCache& today = TrustedToday();
  const std::optional<std::chrono::sys_days> latest =
      StoredDate::Parse(Prefs::GetString(StoreKey::LatestDay));
  if (!latest || *latest < today.day) Prefs::SetString(StoreKey::LatestDay, today.text.Text());
}

bool Common::IsLaterDay(std::string_view lastDate) {
  const std::chrono::sys_days today{LocalDate(DeviceNow())};
  std::optional<std::chrono::sys_days> last = StoredDate::Parse(lastDate);
  // A store not yet read at a start (the game rewrites such texts then) may hold another form.
  if (!last) last = ReadLegacyDate(lastDate, today);
  if (!last) return true;
  return today > *last;
}

void Common::AddProgress(std::string_view name, int num) {
  const TodayKeyText text(name);
  const std::string_view key = text.View();
  const int target = TaskMaxNum(name);
  int progress = Prefs::GetInt(key, 0);
  if (progress < target) {
    if (!Prefs::HasKey(key)) RecordToday();
    // Widened so that no num can wrap the sum.
    const int64_t sum = int64_t{progress} + num;
    progress = static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, target));
    // Counted inside the physics step (a gold block, a box): held for the next commit, off the
    // frame, rather than waiting on the disk here.
    Prefs::SetIntSoon(key, progress);
  }
  if (progress == target) Tool::EventManager::TriggerEvent(TaskTargetReached{name});
}

std::string Common::DeviceToday() { return std::string(StoredDate(LocalDate(DeviceNow())).Text()); }

}  // namespace upshot

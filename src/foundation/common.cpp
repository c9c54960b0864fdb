#include "foundation/common.h"

#include "foundation/game_types.h"
#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "foundation/task_badge.h"
#include "platform/common/random.h"
#include "platform/core/engine.h"
#include "platform/system/clocks.h"
#include "platform/system/culture.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <utility>

namespace upshot {
namespace {

/// The device culture, or US English where a run has none configured.
const Culture& DeviceCulture() {
  if (Engine* engine = Engine::Current())
    if (const Culture* culture = engine->GetServices().culture) return *culture;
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
  if (value >= kExactBelow && value <= 999999) return Compact(v / 1000.0f, 'K');
  if (value >= 1000000 && value <= 999999999) return Compact(v / 1000.0f / 1000.0f, 'M');
  if (value >= 1000000000) return Compact(v / 1000.0f / 1000.0f / 1000.0f, 'B');
  return std::to_string(value);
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

std::string Common::TodayKey(std::string_view base) {
  return StoreKey::DayKey(base, DeviceCulture().ShortDate(TrustedNow()));
}

bool Common::IsLaterDay(std::string_view lastDate) {
  const std::optional<std::chrono::sys_days> last = DeviceCulture().ParseShortDate(lastDate);
  if (!last) return true;
  return std::chrono::sys_days{LocalDate(DeviceNow())} > *last;
}

void Common::AddProgress(std::string_view name, int num) {
  const std::string key = TodayKey(name);
  const int target = TaskMaxNum(name);
  int progress = Prefs::GetInt(key, 0);
  if (progress < target) {
    // Widened so that no num can wrap the sum.
    const int64_t sum = int64_t{progress} + num;
    progress = static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, target));
    Prefs::SetInt(key, progress);
  }
  if (progress == target) ShowTaskTips();
}

void Common::ShowTaskTips() { TaskBadge::Show(); }

std::optional<int> Common::FilterNumbers(std::string_view value) {
  std::string digits;
  std::copy_if(value.begin(), value.end(), std::back_inserter(digits),
               [](char c) { return c >= '0' && c <= '9'; });
  int number = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}

int Common::NeedCoin(std::string_view value) {
  if (value == "Normal") return 600;
  if (value == "Rare" || value == "Rare2") return 1500;
  if (value == "Brick1") return 200;
  if (value == "Brick2") return 600;
  return 9999999;
}

float Common::GameRewardCoin(std::string_view map) {
  struct Range {
    std::string_view map;
    int low, high;  // high is never drawn
  };
  static constexpr std::array<Range, 5> kRanges{{
      {"Map1", 100, 499},
      {"Map2", 300, 799},
      {"Map3", 700, 1199},
      {"Map4", 1000, 1499},
      {"Map5", 1500, 2999},
  }};
  int low = 100, high = 999;
  for (const Range& r : kRanges)
    if (r.map == map) low = r.low, high = r.high;
  static Random fallback;
  Random& random = Engine::Current() ? Engine::Current()->GetRandom() : fallback;
  return static_cast<float>(random.Range(low, high));
}

std::string Common::GetDate(std::chrono::system_clock::time_point value) {
  const char* culture = TextLanguage::current == LanguageType::Chinese ? "zh-cn" : "en-US";
  return DeviceCulture().MonthDay(value, culture);
}

std::string Common::DeviceToday() { return DeviceCulture().ShortDate(DeviceNow()); }

}  // namespace upshot

#include "foundation/stored_dates.h"

#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "platform/common/log.h"
#include "platform/system/key_value_store.h"
#include "platform/system/stored_date.h"

#include <climits>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace upshot {
namespace {

using std::chrono::sys_days;

/// The bases of the keys that carry a day.
constexpr std::array<std::string_view, 6> kDailyBases = {StoreKey::TaskList, StoreKey::LoginTask,
                                                         StoreKey::GoldTask, StoreKey::BoxTask,
                                                         StoreKey::BossTask, StoreKey::WatchTask};
// A stored text quoted in a message is cut here: it may be anything.
constexpr std::size_t kMaxQuoted = 40;

std::string Quoted(std::string_view text) {
  std::string out;
  for (const char c : text.substr(0, kMaxQuoted)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f)
      out += fmt::format("\\x{:02x}", byte);
    else
      out += c;
  }
  return text.size() > kMaxQuoted ? out + "..." : out;
}

/// One stored value of a day key.
struct DailyValue {
  std::size_t base;  ///< index into kDailyBases
  sys_days day;
  StoredValue value;
};

std::vector<DailyValue> ReadDailyKeys(const KeyValueStore& store, sys_days today) {
  std::vector<DailyValue> found;
  for (auto& [key, value] : store.All()) {
    for (std::size_t b = 0; b < kDailyBases.size(); ++b) {
      const std::string_view base = kDailyBases[b];
      if (key.size() <= base.size() || key.compare(0, base.size(), base) != 0) continue;
      if (const std::optional<sys_days> day =
              ReadLegacyDate(std::string_view(key).substr(base.size()), today))
        found.push_back({b, *day, std::move(value)});
      break;
    }
  }
  return found;
}

// Whatever form each was written in, a day's keys say together: the most progress counted,
// and a reward taken under any of them is taken (the taken mark is the highest value).
void MergeDay(const KeyValueStore& store, const std::vector<DailyValue>& values, sys_days day,
              StoreBatch& writes) {
  const StoredDate date{std::chrono::year_month_day(day)};
  for (std::size_t b = 0; b < kDailyBases.size(); ++b) {
    const std::string key = StoreKey::DayKey(kDailyBases[b], date.Text());
    if (kDailyBases[b] == StoreKey::TaskList) {
      std::vector<int> merged;
      for (const DailyValue& v : values) {
        const std::string* text = std::get_if<std::string>(&v.value);
        if (v.base != b || v.day != day || !text) continue;
        const std::vector<int> list = Prefs::DecodeIntArray(*text);
        if (list.size() > merged.size()) merged.resize(list.size(), 0);
        for (std::size_t i = 0; i < list.size(); ++i) merged[i] = std::max(merged[i], list[i]);
      }
      const std::string encoded = Prefs::EncodeIntArray(merged);
      if (!merged.empty() && store.GetString(key) != encoded) writes.emplace_back(key, encoded);
      continue;
    }
    bool any = false;
    int merged = INT_MIN;
    for (const DailyValue& v : values) {
      const int* number = std::get_if<int>(&v.value);
      if (v.base != b || v.day != day || !number) continue;
      merged = std::max(merged, *number);
      any = true;
    }
    if (any && (!store.HasKey(key) || store.GetInt(key, INT_MIN) != merged)) writes.emplace_back(key, merged);
  }
}

void MigrateLastTime(const KeyValueStore& store, sys_days today, bool firstStart, StoreBatch& writes) {
  if (!store.HasKey(StoreKey::LastTime)) return;
  const std::string text = store.GetString(StoreKey::LastTime);
  // After the first start, a text in the stored form was written by this version and is
  // read as it stands; before, it may be another culture's, so it goes through the reading
  // of ambiguous texts.
  if (!firstStart && StoredDate::Parse(text)) return;
  const std::optional<sys_days> day = ReadLegacyDate(text, today);
  if (!day) {
    Log::Warn("progress store: the last sign-in date \"{}\" is no date; the sign-in is offered",
              Quoted(text));
    return;
  }
  const StoredDate date{std::chrono::year_month_day(*day)};
  if (date.Text() == text) return;
  writes.emplace_back(std::string(StoreKey::LastTime), std::string(date.Text()));
  Log::Info("progress store: the last sign-in date \"{}\" is now stored as {}", Quoted(text), date.Text());
}

}  // namespace

void StoredDates::Migrate(KeyValueStore& store, sys_days today) {
  const bool firstStart = !store.HasKey(StoreKey::LatestDay);
  // Every rewrite goes into one commit: a start cut short leaves the earlier version's texts
  // whole, to be read again, never the sign-in date rewritten without the day it implies.
  StoreBatch writes;
  MigrateLastTime(store, today, firstStart, writes);
  if (!firstStart) {
    if (!writes.empty()) store.Write(writes);
    return;
  }
  const std::vector<DailyValue> values = ReadDailyKeys(store, today);
  sys_days newest = today;
  if (!values.empty()) {
    newest = std::max_element(values.begin(), values.end(), [](const DailyValue& a, const DailyValue& b) {
               return a.day < b.day;
             })->day;
    // Only the newest day's keys can be read again: older days are never shown.
    MergeDay(store, values, newest, writes);
  }
  // Until it is written, a start that was cut short does all of this again.
  writes.emplace_back(std::string(StoreKey::LatestDay),
                      std::string(StoredDate(std::chrono::year_month_day(newest)).Text()));
  store.Write(writes);
}

std::optional<sys_days> StoredDates::LatestDay(const KeyValueStore& store) {
  return StoredDate::Parse(store.GetString(StoreKey::LatestDay));
}

}  // namespace upshot

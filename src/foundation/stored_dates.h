#pragma once
// The dates in the player's store, read once at the start: "LastTime" and the newest day's
// task keys written by earlier versions in the device culture's short date are rewritten in
// the one stored form, and the newest day the store has recorded is kept under "LatestDay", the
// floor of the trusted clock.

#include <chrono>
#include <optional>

namespace upshot {

class KeyValueStore;

class StoredDates {
 public:
  StoredDates() = delete;

  /// Run at every start, before the trusted clock is made. Rewrites a "LastTime" that is not
  /// in the stored form; the first time (no "LatestDay" yet) also gathers the newest day's
  /// task keys, whatever forms they were written in, into that day's stored-form keys (the
  /// highest progress, every reward taken under any form stays taken) and records the day.
  /// `today` is the device's local date: an ambiguous text is read as the day not after it.
  static void Migrate(KeyValueStore& store, std::chrono::sys_days today);

  /// The newest day the store has recorded ("LatestDay"); nullopt when it has none.
  static std::optional<std::chrono::sys_days> LatestDay(const KeyValueStore& store);
};

}  // namespace upshot

#pragma once

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace upshot {

using TimePoint = std::chrono::system_clock::time_point;

/// A source of wall-clock time.
class Clock {
 public:
  virtual ~Clock() = default;
  /// The current time.
  virtual TimePoint Now() const = 0;
};

/// The device's own clock, which the player may set to anything.
class DeviceClock final : public Clock {
 public:
  /// Without `startAt`, the system clock. With it (the --now flag), the clock starts at
  /// `startAt` and runs on by the real elapsed time, whatever the system clock does.
  explicit DeviceClock(std::optional<TimePoint> startAt = std::nullopt);
  TimePoint Now() const override;

 private:
  std::optional<TimePoint> startAt_;
  std::chrono::steady_clock::time_point startedSteady_;
};

/// A clock that moves only when told to: for tests.
class FakeClock final : public Clock {
 public:
  /// Starts at `start` (the epoch by default).
  explicit FakeClock(TimePoint start = TimePoint{}) : now_(start) {}
  TimePoint Now() const override { return now_; }
  /// Jumps to `t`, forwards or backwards.
  void Set(TimePoint t) { now_ = t; }
  /// Moves by `step` (negative moves back).
  void Advance(std::chrono::system_clock::duration step) { now_ += step; }

 private:
  TimePoint now_;
};

/// A clock that setting the device clock back does not move back: the daily keys are
/// built on it, so that winding the clock back cannot replay a day.
///
/// It remembers the latest time it has given (the anchor) and gives
/// max(device now, anchor + steady time elapsed since the anchor was taken). Setting the
/// device clock forward is not caught: there is no network time on the desktop.
class TrustedClock final : public Clock {
 public:
  /// Keeps the anchor in memory only. `device` must outlive this clock.
  explicit TrustedClock(const Clock& device);
  /// Keeps the anchor also in `anchorFile` (a small text file), so that it survives a
  /// restart. A missing file is a first run; a garbled one, or one more than a year ahead of
  /// both the device clock and `floor` (no clock is set that far forward by mistake), is kept
  /// aside under a dated name and replaced, with a warning. The clock never gives a time
  /// before `floor`, the start of the newest day the player's store holds: losing the anchor
  /// then opens no earlier day. `device` must outlive this clock.
  TrustedClock(const Clock& device, std::filesystem::path anchorFile,
               std::optional<TimePoint> floor = std::nullopt);
  /// Never earlier than a time it gave before; may rewrite the anchor file (temp + rename).
  TimePoint Now() const override;

 private:
  void LoadAnchor(std::optional<TimePoint> floor);
  void PersistIfDue(TimePoint t) const;

  const Clock& device_;
  std::optional<std::filesystem::path> anchorFile_;
  mutable std::mutex mutex_;
  mutable TimePoint anchor_;
  mutable std::chrono::steady_clock::time_point anchorSteady_;
  mutable std::optional<TimePoint> persisted_;
};

/// The local calendar date of `t` (the process time zone, as localtime_r sees it).
std::chrono::year_month_day LocalDate(TimePoint t);

/// The first moment of the local calendar day `date` (the process time zone; a day whose
/// midnight summer time skips starts when the clocks resume); nullopt outside the years
/// ParseLocalTime accepts or for an invalid date.
std::optional<TimePoint> LocalDayStart(std::chrono::year_month_day date);

/// The range of times ParseLocalTime accepts: every time in it converts to and from the
/// clocks' nanosecond time points, with room for the anchor to run on for decades.
inline constexpr std::string_view kEarliestLocalTime = "1970-01-02T00:00:00";
inline constexpr std::string_view kLatestLocalTime = "2199-12-31T23:59:59";

/// Parse ISO 8601 local time ("2026-12-23T08:30:00", also "2026-12-23 08:30", "2026-12-23");
/// nullopt when malformed or outside kEarliestLocalTime..kLatestLocalTime.
std::optional<TimePoint> ParseLocalTime(std::string_view text);

/// `t` as ISO 8601 local time to the second ("2026-12-23T08:30:00"), which ParseLocalTime reads
/// back to the same second.
std::string FormatLocalTime(TimePoint t);

}  // namespace upshot

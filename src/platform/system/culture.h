#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/clocks.h"

namespace upshot {

/// The device culture: how dates and decimals are written, on ICU.
/// Movable, not copyable. Safe to call from several threads.
class Culture {
 public:
  /// `localeName` like "en_US", "de_DE", "zh_CN"; empty = the process locale (LC_ALL,
  /// LC_TIME/LC_NUMERIC, LANG), "en_US" when unset or "C"/"POSIX".
  explicit Culture(std::string localeName = "");
  ~Culture();
  Culture(Culture&&) noexcept;
  Culture& operator=(Culture&&) noexcept;
  Culture(const Culture&) = delete;
  Culture& operator=(const Culture&) = delete;

  /// The local date of `t` in the culture's short date order and separators, with a
  /// four-digit year and two-digit month and day: 12/18/2023 in en_US, 18.12.2023 in de_DE.
  /// A text for the player; the store keeps dates in one form of its own (StoredDate), which
  /// earlier versions did not: they stored this text.
  std::string ShortDate(TimePoint t) const;
  /// The inverse of ShortDate: only a text that ShortDate writes (blanks around it aside)
  /// gives a date; nullopt otherwise.
  std::optional<std::chrono::sys_days> ParseShortDate(std::string_view text) const;
  /// `value` with exactly one digit after the culture's decimal separator, no grouping,
  /// rounded half away from zero: 1.5 -> "1.5" in en_US, "1,5" in de_DE.
  std::string FormatFixed1(double value) const;
  /// The culture's decimal separator, as FormatFixed1 writes it.
  char32_t DecimalSeparator() const;
  /// The month and day of `t`'s local date in the named culture ("en-US" -> "December 18",
  /// "zh-cn" -> "12月18日"); names are matched without regard to case, '-' or '_'; an empty
  /// name means "en-US".
  std::string MonthDay(TimePoint t, std::string_view cultureName) const;
  /// The resolved locale name, like "en_US".
  const std::string& Name() const;

 private:
  struct Formatters;

  std::string name_;
  std::unique_ptr<Formatters> formatters_;
  // ICU formatters keep a calendar inside and are not safe to share between threads.
  std::unique_ptr<std::mutex> mutex_;
};

}  // namespace upshot

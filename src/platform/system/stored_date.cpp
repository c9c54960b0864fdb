#include "platform/system/stored_date.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace upshot {
namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr double kMsPerDay = 86400000.0;
// No culture's short date comes near this; longer input is refused before it is decoded.
constexpr std::size_t kMaxLegacyTextBytes = 64;
// The calendars' years that no device clock reaches are refused, as are the times before it.
constexpr sys_days kEarliestReading{std::chrono::year{1970} / 1 / 1};
constexpr sys_days kLatestReading{std::chrono::year{9999} / 12 / 31};
// Thai Buddhist years run 543 ahead of the Gregorian ones, month and day alike.
constexpr int kBuddhistYearsAhead = 543;

void PutDigits(char* out, int value, int count) {
  for (int i = count - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

bool ReadAsciiDigits(std::string_view text, std::size_t pos, std::size_t count, int& out) {
  out = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

/// The order of the three numbers in a culture's short date. Every culture's is one of these.
enum class Order { kYearFirst, kDayFirst, kMonthFirst };
enum class Calendar { kGregorian, kBuddhist, kPersian, kUmmAlQura };

/// The digits of one culture's dates: the code point of its zero.
constexpr char32_t kLatinZero = U'0';
constexpr char32_t kArabicIndicZero = U'\u0660';
constexpr char32_t kPersianZero = U'\u06F0';

/// Every culture's calendar and order as earlier versions could have written them: the
/// Gregorian calendar in each order and any digits; Thai Buddhist years day first; Persian years
/// year first in Persian or Latin digits; Umm al-Qura years day first in Arabic-Indic or Latin
/// digits. Tying the rare calendars to their cultures' order and digits keeps a Gregorian date
/// from having a second reading decades away.
struct Form {
  Order order;
  Calendar calendar;
  char32_t onlyZero;  ///< the digits this form is written in; 0: any
  char32_t orZero;
};
constexpr Form kForms[] = {
    {Order::kMonthFirst, Calendar::kGregorian, 0, 0},
    {Order::kDayFirst, Calendar::kGregorian, 0, 0},
    {Order::kYearFirst, Calendar::kGregorian, 0, 0},
    {Order::kDayFirst, Calendar::kBuddhist, 0, 0},
    {Order::kYearFirst, Calendar::kPersian, kPersianZero, kLatinZero},
    {Order::kDayFirst, Calendar::kUmmAlQura, kArabicIndicZero, kLatinZero},
};

/// The three numbers of a legacy text and the digits they were written in.
struct Numbers {
  std::array<int, 3> value{};
  std::array<int, 3> digits{};
  char32_t zero = 0;
};

// Anything but decimal digits separates the numbers: '/', '.', '-', blanks, bidi marks, the
// era's name. The digits of any script count, as long as one text keeps to one script.
std::optional<Numbers> SplitNumbers(std::string_view text) {
  if (text.size() > kMaxLegacyTextBytes) return std::nullopt;
  Numbers numbers;
  int field = -1;
  bool inNumber = false;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t i = 0;
  while (i < length) {
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    if (c < 0) return std::nullopt;  // not UTF-8
    if (!u_isdigit(c)) {
      inNumber = false;
      continue;
    }
    const int value = u_charDigitValue(c);
    const char32_t zero = static_cast<char32_t>(c - value);
    if (numbers.zero == 0) numbers.zero = zero;
    if (zero != numbers.zero) return std::nullopt;
    if (!inNumber) {
      if (++field >= 3) return std::nullopt;
      inNumber = true;
    }
    if (++numbers.digits[field] > 4) return std::nullopt;
    numbers.value[field] = numbers.value[field] * 10 + value;
  }
  if (field != 2) return std::nullopt;
  return numbers;
}

std::optional<sys_days> Gregorian(int y, int m, int d) {
  const year_month_day date{std::chrono::year{y}, std::chrono::month(static_cast<unsigned>(m)),
                            std::chrono::day(static_cast<unsigned>(d))};
  if (!date.ok()) return std::nullopt;
  return sys_days(date);
}

// ICU's calendar checks the month's length in these calendars (not lenient) and converts.
std::optional<sys_days> ThroughIcu(const char* calendarName, int y, int m, int d) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> calendar(
      icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale(calendarName), status));
  if (U_FAILURE(status) || !calendar) return std::nullopt;
  calendar->setLenient(false);
  calendar->clear();
  calendar->set(y, m - 1, d);
  const UDate ms = calendar->getTime(status);
  if (U_FAILURE(status) || !std::isfinite(ms)) return std::nullopt;
  const double days = std::floor(ms / kMsPerDay);
  if (std::fabs(days) > 1e7) return std::nullopt;
  return sys_days(std::chrono::days(static_cast<std::int64_t>(days)));
}

std::optional<sys_days> Convert(Calendar calendar, int y, int m, int d) {
  if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  switch (calendar) {
    case Calendar::kGregorian:
      return Gregorian(y, m, d);
    case Calendar::kBuddhist:
      return Gregorian(y - kBuddhistYearsAhead, m, d);
    case Calendar::kPersian:
      return ThroughIcu("und@calendar=persian", y, m, d);
    case Calendar::kUmmAlQura:
      return ThroughIcu("und@calendar=islamic-umalqura", y, m, d);
  }
  return std::nullopt;
}

std::optional<sys_days> Reading(const Numbers& n, const Form& form) {
  if (form.onlyZero != 0 && n.zero != form.onlyZero && n.zero != form.orZero) return std::nullopt;
  // The year was always written with four digits, month and day with one or two.
  const int yearAt = form.order == Order::kYearFirst ? 0 : 2;
  for (int i = 0; i < 3; ++i)
    if ((i == yearAt) != (n.digits[i] == 4)) return std::nullopt;
  const auto& v = n.value;
  std::optional<sys_days> day;
  switch (form.order) {
    case Order::kYearFirst:
      day = Convert(form.calendar, v[0], v[1], v[2]);
      break;
    case Order::kDayFirst:
      day = Convert(form.calendar, v[2], v[1], v[0]);
      break;
    case Order::kMonthFirst:
      day = Convert(form.calendar, v[2], v[0], v[1]);
      break;
  }
  if (!day || *day < kEarliestReading || *day > kLatestReading) return std::nullopt;
  return day;
}

}  // namespace

StoredDate::StoredDate(year_month_day date) {
  const int y = std::clamp(static_cast<int>(date.year()), 0, 9999);
  PutDigits(&text_[0], static_cast<int>(static_cast<unsigned>(date.month()) % 100), 2);
  text_[2] = '/';
  PutDigits(&text_[3], static_cast<int>(static_cast<unsigned>(date.day()) % 100), 2);
  text_[5] = '/';
  PutDigits(&text_[6], y, 4);
}

std::optional<sys_days> StoredDate::Parse(std::string_view text) {
  int m = 0, d = 0, y = 0;
  if (text.size() != kSize || text[2] != '/' || text[5] != '/' || !ReadAsciiDigits(text, 0, 2, m) ||
      !ReadAsciiDigits(text, 3, 2, d) || !ReadAsciiDigits(text, 6, 4, y))
    return std::nullopt;
  return Gregorian(y, m, d);
}

std::optional<sys_days> ReadLegacyDate(std::string_view text, sys_days today) {
  const std::optional<Numbers> numbers = SplitNumbers(text);
  if (!numbers) return std::nullopt;
  std::vector<sys_days> readings;
  for (const Form& form : kForms)
    if (const std::optional<sys_days> day = Reading(*numbers, form)) readings.push_back(*day);
  if (readings.empty()) return std::nullopt;
  // Day first or month first cannot be told apart when both numbers are 12 or less (en_GB's
  // 05/06/2026 is en_US's 06/05/2026). The stored date is the day of a claim or of a day's
  // tasks, so it lies on or before today: the latest reading not after today is taken. Read
  // as today when it was an earlier day, it keeps one day's sign-in shut; read as an earlier
  // day when it was today, it would pay today's sign-in twice; read as a later day, it would
  // keep the sign-in shut until that day, months perhaps. Only when every reading lies ahead
  // (the device clock set back since) is the earliest taken: it shuts the sign-in the least.
  std::sort(readings.begin(), readings.end());
  const auto after = std::upper_bound(readings.begin(), readings.end(), today);
  return after == readings.begin() ? readings.front() : *(after - 1);
}

}  // namespace upshot

#include "platform/system/culture.h"

#include <fmt/format.h>
#include "platform/common/log.h"
#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace upshot {
namespace {

constexpr double kMsPerDay = 86400000.0;
// No short date in any culture comes near this; longer input is rejected before ICU sees it.
constexpr std::size_t kMaxDateTextBytes = 64;
// Values that F1 would round to zero are written as "0.0", not "-0.0".
constexpr double kHalfTenth = 0.05;
// About 27,000 years either side of 1970: far beyond any real date, well inside int64.
constexpr double kMaxDaysFromEpoch = 1e7;

std::string ToUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

// Strips the encoding and modifier ("de_DE.UTF-8@euro" -> "de_DE") and maps the
// C locale to US English, which is what a machine without a locale setting expects.
std::string NormalizeLocaleName(std::string name) {
  name = name.substr(0, name.find_first_of(".@"));
  for (char& c : name) {
    if (c == '-') {
      c = '_';
    }
  }
  if (name.empty() || name == "C" || name == "POSIX") {
    return "en_US";
  }
  return name;
}

std::string ProcessLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
      return value;
    }
  }
  return "";
}

// Players expect 12/18/2023 rather than 12/18/23 (and earlier versions stored these texts, so
// the year had to be whole): widen year, month and day while keeping the culture's order,
// separators and quoted literals.
icu::UnicodeString WidenDatePattern(const icu::UnicodeString& pattern) {
  icu::UnicodeString out;
  bool quoted = false;
  int32_t i = 0;
  while (i < pattern.length()) {
    const char16_t c = pattern.charAt(i);
    if (c == u'\'') {
      quoted = !quoted;
    }
    if (quoted || c == u'\'' || !((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) {
      out.append(c);
      ++i;
      continue;
    }
    int32_t run = 1;
    while (i + run < pattern.length() && pattern.charAt(i + run) == c) {
      ++run;
    }
    const bool numeric = run <= 2;
    if (c == u'y') {
      out.append(u"yyyy");
    } else if ((c == u'M' || c == u'L' || c == u'd') && numeric) {
      out.append(c).append(c);
    } else {
      out.append(pattern, i, run);
    }
    i += run;
  }
  return out;
}

// Formatting a UTC midnight in UTC keeps ICU's time zone out of it: the local date has
// already been taken with localtime_r.
UDate MidnightUtc(std::chrono::sys_days day) {
  return static_cast<double>(day.time_since_epoch().count()) * kMsPerDay;
}

std::unique_ptr<icu::SimpleDateFormat> MakeShortDateFormat(const icu::Locale& locale) {
  std::unique_ptr<icu::DateFormat> base(
      icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
  icu::UnicodeString pattern(u"yyyy-MM-dd");
  if (const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(base.get())) {
    simple->toPattern(pattern);
  }
  UErrorCode status = U_ZERO_ERROR;
  auto format = std::make_unique<icu::SimpleDateFormat>(WidenDatePattern(pattern), locale, status);
  if (U_FAILURE(status)) {
    Log::Error("culture {}: no short date format ({})", locale.getName(), u_errorName(status));
    return nullptr;
  }
  format->adoptTimeZone(icu::TimeZone::getGMT()->clone());
  format->setLenient(false);
  return format;
}

// Coin texts sit next to plain ASCII numbers, so the digits stay Latin in every culture;
// the separator is the one the culture uses with Latin digits.
icu::Locale LatinDigits(const icu::Locale& locale) {
  icu::Locale latin(locale);
  UErrorCode status = U_ZERO_ERROR;
  latin.setKeywordValue("numbers", "latn", status);
  return U_SUCCESS(status) ? latin : locale;
}

char32_t ReadDecimalSeparator(const icu::Locale& numberLocale) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::DecimalFormatSymbols symbols(numberLocale, status);
  if (U_FAILURE(status)) {
    return U'.';
  }
  const icu::UnicodeString& separator =
      symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
  return separator.isEmpty() ? U'.' : static_cast<char32_t>(separator.char32At(0));
}

std::string IsoDate(std::chrono::year_month_day date) {
  return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

}  // namespace

struct Culture::Formatters {
  std::unique_ptr<icu::SimpleDateFormat> shortDate;
  icu::number::LocalizedNumberFormatter fixed1;
  char32_t decimalSeparator = U'.';
};

Culture::Culture(std::string localeName)
    : name_(NormalizeLocaleName(localeName.empty() ? ProcessLocaleName() : std::move(localeName))),
      formatters_(std::make_unique<Formatters>()),
      mutex_(std::make_unique<std::mutex>()) {
  const icu::Locale locale(name_.c_str());
  const icu::Locale numberLocale = LatinDigits(locale);
  formatters_->shortDate = MakeShortDateFormat(locale);
  formatters_->fixed1 = icu::number::NumberFormatter::withLocale(numberLocale)
                            .precision(icu::number::Precision::fixedFraction(1))
                            .roundingMode(UNUM_ROUND_HALFUP)
                            .grouping(UNUM_GROUPING_OFF);
  formatters_->decimalSeparator = ReadDecimalSeparator(numberLocale);
}

Culture::~Culture() = default;
Culture::Culture(Culture&&) noexcept = default;
Culture& Culture::operator=(Culture&&) noexcept = default;

std::string Culture::ShortDate(TimePoint t) const {
  const std::chrono::year_month_day date = LocalDate(t);
  if (!formatters_->shortDate) {
    return IsoDate(date);
  }
  icu::UnicodeString text;
  {
    const std::lock_guard lock(*mutex_);
    formatters_->shortDate->format(MidnightUtc(std::chrono::sys_days(date)), text);
  }
  return ToUtf8(text);
}

std::optional<std::chrono::sys_days> Culture::ParseShortDate(std::string_view text) const {
  // ICU skips leading blanks but not trailing ones; treat both ends alike.
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  text = first == std::string_view::npos
             ? std::string_view()
             : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  if (!formatters_->shortDate || text.empty() || text.size() > kMaxDateTextBytes) {
    return std::nullopt;
  }
  const icu::UnicodeString input = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  icu::ParsePosition position(0);
  UDate parsed = 0;
  icu::UnicodeString written;
  {
    const std::lock_guard lock(*mutex_);
    parsed = formatters_->shortDate->parse(input, position);
    formatters_->shortDate->format(parsed, written);
  }
  // Only what ShortDate writes is taken back: ICU alone would read "12/18/23" as the
  // year 23 and stop early at "12/18/2023xyz".
  if (position.getErrorIndex() >= 0 || position.getIndex() != input.length() ||
      !std::isfinite(parsed) || written != input) {
    return std::nullopt;
  }
  const double days = std::floor(parsed / kMsPerDay);
  if (std::fabs(days) > kMaxDaysFromEpoch) {
    return std::nullopt;
  }
  return std::chrono::sys_days(std::chrono::days(static_cast<std::int64_t>(days)));
}

std::string Culture::FormatFixed1(double value) const {
  if (std::fabs(value) < kHalfTenth) {
    value = 0.0;
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::number::FormattedNumber formatted = formatters_->fixed1.formatDouble(value, status);
  const icu::UnicodeString text = formatted.toString(status);
  if (U_FAILURE(status)) {
    return fmt::format("{:.1f}", value);
  }
  return ToUtf8(text);
}

char32_t Culture::DecimalSeparator() const { return formatters_->decimalSeparator; }

std::string Culture::MonthDay(TimePoint t, std::string_view cultureName) const {
  std::string tag(cultureName.empty() ? std::string_view("en-US") : cultureName);
  for (char& c : tag) {
    if (c == '_') {
      c = '-';
    }
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
  const std::chrono::year_month_day date = LocalDate(t);
  std::unique_ptr<icu::DateFormat> format(
      U_SUCCESS(status) ? icu::DateFormat::createInstanceForSkeleton(u"MMMMd", locale, status)
                        : nullptr);
  if (format == nullptr || U_FAILURE(status)) {
    Log::Warn("culture: no month-and-day format for '{}'", cultureName);
    return fmt::format("{}/{}", static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()));
  }
  format->adoptTimeZone(icu::TimeZone::getGMT()->clone());
  icu::UnicodeString text;
  format->format(MidnightUtc(std::chrono::sys_days(date)), text);
  return ToUtf8(text);
}

const std::string& Culture::Name() const { return name_; }

}  // namespace upshot

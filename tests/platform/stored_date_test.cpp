// The one stored form of a date, and the reading of the forms earlier versions wrote in the
// device culture's short date.

#include "platform/system/stored_date.h"

#include "platform/system/culture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <string>

namespace upshot {
namespace {

using std::chrono::sys_days;

// A day past the end of its month does not fail here but rolls over: 30 February 2026 would become
// 2 March. Callers must pass real dates, or a test would compare against a different day than it
// names.
sys_days Day(int year, unsigned month, unsigned day) {
  return sys_days(std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day));
}

// Turns a calendar day into an instant in the machine's own time zone, the form ShortDate takes.
// Noon leaves twelve hours on either side, so a clock change of an hour cannot move the instant to
// a neighbouring day.
TimePoint LocalNoon(sys_days day) {
  const std::chrono::year_month_day date(day);
  std::tm fields{};
  // tm counts years from 1900 and months from 0, so December 2026 is stored as 126 and 11.
  fields.tm_year = static_cast<int>(date.year()) - 1900;
  fields.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
  fields.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
  fields.tm_hour = 12;
  // A negative value makes mktime work out whether daylight saving applies; the zero left by the
  // initializer would declare standard time and shift a summer noon by an hour.
  fields.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&fields));
}

TEST(StoredDate, IsUsEnglishMonthDayYearAndReadsBackOnlyItsOwnText) {
  EXPECT_EQ(StoredDate(Day(2026, 12, 23)).Text(), "12/23/2026");
  EXPECT_EQ(StoredDate(Day(2021, 1, 1)).Text(), "01/01/2021") << "the default of \"LastTime\"";
  EXPECT_EQ(StoredDate(Day(2024, 2, 29)).Text(), "02/29/2024");
  EXPECT_EQ(StoredDate::Parse("12/23/2026"), Day(2026, 12, 23));
  EXPECT_EQ(StoredDate::Parse("12/31/2200"), Day(2200, 12, 31));
  // Parse neither trims nor pads, takes ASCII digits and slashes alone, and checks the calendar:
  // 29 February is refused for 2026, though 2024 has one.
  for (const char* text :
       {"", "12/23/26", "1/2/2026", " 12/23/2026", "12/23/2026 ", "12-23-2026", "13/01/2026", "02/29/2026",
        "00/10/2026", "12/23/２０２６", "23.12.2026", "12/23/2026x"})
    EXPECT_EQ(StoredDate::Parse(text), std::nullopt) << '"' << text << '"';
}

// What an earlier version wrote under each culture (its ShortDate) is read back as that day,
// on that day: the calendars, digits, orders and marks of every kind of culture, and days
// whose day and month could be swapped.
TEST(ReadLegacyDate, EveryCulturesShortDateReadsAsItsDay) {
  const char* cultures[] = {"en_US", "en_GB", "de_DE", "fr_FR", "nl_NL", "th_TH", "fa_IR", "ps_AF",
                            "ar_SA", "ar_EG", "zh_CN", "ja_JP", "ko_KR", "hu_HU", "hr_HR", "bg_BG",
                            "sv_SE", "mr_IN", "my_MM", "bn_BD", "ru_RU", "he_IL"};
  const sys_days days[] = {Day(2026, 12, 23), Day(2026, 6, 5), Day(2027, 1, 1), Day(2024, 2, 29),
                           Day(2021, 1, 1)};
  for (const char* name : cultures) {
    const Culture culture(name);
    for (const sys_days day : days) {
      const std::string text = culture.ShortDate(LocalNoon(day));
      EXPECT_EQ(ReadLegacyDate(text, day), day) << name << " wrote \"" << text << '"';
      // Forty days on, both readings of a swappable text are past, and 5 June 2026 still wins
      // because its swap, 6 May, is earlier. A 6 May added to the list would fail here: by 15 June
      // its text reads as 5 June.
      EXPECT_EQ(ReadLegacyDate(text, day + std::chrono::days(40)), day)
          << name << " \"" << text << "\" read later";
    }
  }
}

TEST(ReadLegacyDate, TextsOfEarlierVersions) {
  struct Case {
    const char* text;
    // The day the text is read on; it decides between two possible readings, so the same text can
    // give different days.
    sys_days today;
    std::optional<sys_days> read;
    const char* why;
  };
  const sys_days dec23 = Day(2026, 12, 23);
  // For the Buddhist row, 2569 less 543 gives 2026. A 23 cannot be a month, so the rows holding it
  // have one reading whatever today is.
  const Case cases[] = {
      {"12/23/2026", dec23, dec23, "en_US, the stored form"},
      {"23.12.2026", dec23, dec23, "de_DE"},
      {"23/12/2569", dec23, dec23, "th_TH: Buddhist year"},
      {"2026/12/23", dec23, dec23, "zh_CN"},
      {"2026. 12. 23.", dec23, dec23, "hu_HU"},
      {"\u06F1\u06F4\u06F0\u06F5/\u06F1\u06F0/\u06F0\u06F2", dec23, dec23, "fa_IR: Persian digits and year"},
      {"1405/10/02", dec23, dec23, "a Persian year in Latin digits"},
      {"01/01/2021", dec23, Day(2021, 1, 1), "the default"},
      // Day and month both 12 or less: the latest reading not after today.
      {"05/06/2026", Day(2026, 6, 5), Day(2026, 6, 5), "en_GB today: no second sign-in"},
      {"05/06/2026", Day(2026, 5, 6), Day(2026, 5, 6), "en_US today; June 5 lies ahead"},
      {"05/06/2026", Day(2026, 7, 1), Day(2026, 6, 5), "both past: either offers the day"},
      {"05/06/2026", Day(2026, 4, 1), Day(2026, 5, 6), "both ahead (clock set back): the nearer"},
      {"10/01/2026", Day(2026, 1, 10), Day(2026, 1, 10), "en_GB's 10 January, not October"},
      {"", dec23, std::nullopt, "empty"},
      {"garbage", dec23, std::nullopt, ""},
      {"12/23", dec23, std::nullopt, "no year"},
      {"12/23/26", dec23, std::nullopt, "a two-digit year was never written"},
      {"1/2/3/2026", dec23, std::nullopt, "four numbers"},
      {"31/31/2026", dec23, std::nullopt, "no month 31"},
      {"12/23/\u0662\u0660\u0662\u0666", dec23, std::nullopt, "digits of two scripts"},
      {"12/23/1969", dec23, std::nullopt, "before any clock"},
      {"\xff\xfe/12/2026", dec23, std::nullopt, "not UTF-8"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadLegacyDate(c.text, c.today), c.read) << '"' << c.text << "\": " << c.why;
  // A hundred digits do not fit a 64-bit integer, so this also covers a number too large to
  // accumulate.
  EXPECT_EQ(ReadLegacyDate(std::string(100, '1'), dec23), std::nullopt) << "overlong";
}

}  // namespace
}  // namespace upshot

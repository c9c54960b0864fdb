/*
 * Checks how a culture writes and reads short dates, writes numbers with one decimal, names a
 * month and day, and picks its locale when given no name. The expected texts stand in tables and
 * are compared exactly, and short dates are also parsed back to the day they came from. Locale
 * variables belong to the whole process, so the environment test runs in a fixture that clears
 * them first and restores them afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/system/culture.h"

namespace upshot {
namespace {

using std::chrono::sys_days;
using namespace std::chrono_literals;

// Noon local time, so that the local date is the one named whatever the time zone.
TimePoint LocalNoon(int year, int month, int day) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = 12;
  // Leaves daylight saving to mktime, so that summer dates also come out at noon by the local
  // clock.
  fields.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&fields));
}

// Turns a calendar date into a day count, the form in which parsed short dates are compared.
sys_days Day(int year, unsigned month, unsigned day) {
  return sys_days(std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day));
}

struct DateCase {
  const char* locale;
  int year;
  int month;
  int day;
  const char* text;
};

TEST(Culture, ShortDateHasFullYearAndPaddedFieldsAndRoundTrips) {
  const DateCase cases[] = {
      {"en_US", 2023, 12, 18, "12/18/2023"}, {"en_US", 2024, 1, 5, "01/05/2024"},
      {"en_US", 2021, 1, 1, "01/01/2021"},   {"de_DE", 2023, 12, 18, "18.12.2023"},
      {"en_GB", 2023, 12, 18, "18/12/2023"}, {"zh_CN", 2023, 12, 18, "2023/12/18"},
      {"ja_JP", 2024, 1, 5, "2024/01/05"},
  };
  for (const DateCase& c : cases) {
    const Culture culture(c.locale);
    const std::string text = culture.ShortDate(LocalNoon(c.year, c.month, c.day));
    EXPECT_EQ(text, c.text) << c.locale;
    // Parses the text just produced, not the one in the table, so writing and reading have to
    // agree with each other.
    EXPECT_EQ(culture.ParseShortDate(text),
              Day(c.year, static_cast<unsigned>(c.month), static_cast<unsigned>(c.day)))
        << c.locale;
  }
}

TEST(Culture, ShortDateFollowsTheLocalDay) {
  const Culture culture("en_US");
  const TimePoint noon = LocalNoon(2023, 12, 18);
  // Noon less 12 hours is 00:00 on the 18th, and the next two lines give 23:59 on the 18th and
  // 00:01 on the 19th. Away from UTC, a formatter using UTC days would get one of these edges
  // wrong.
  EXPECT_EQ(culture.ShortDate(noon - 12h), "12/18/2023");
  EXPECT_EQ(culture.ShortDate(noon + 11h + 59min), "12/18/2023");
  EXPECT_EQ(culture.ShortDate(noon + 12h + 1min), "12/19/2023");
}

TEST(Culture, ParseShortDateRejectsWhatIsNotOneWholeDate) {
  const Culture culture("en_US");
  // Refusal covers more than impossible days such as month 13 or 30 February: 1/5/2024 names a
  // real day but lacks the padding, and 12/18/23 lacks the full year. Invalid UTF-8 and a thousand
  // digits must also end in nullopt.
  for (const std::string& text :
       {std::string(), std::string("13/18/2023"), std::string("02/30/2023"),
        std::string("12/18/2023x"), std::string(" "), std::string("12-18-2023"),
        std::string("18.12.2023"), std::string("12/18/23"), std::string("1/5/2024"),
        std::string("hello"), std::string("\xff\xfe/18/2023"), std::string(1000, '1')}) {
    EXPECT_EQ(culture.ParseShortDate(text), std::nullopt) << text;
  }
  EXPECT_EQ(culture.ParseShortDate(" 12/18/2023\n"),
            Day(2023, 12, 18));  // Blanks are not the date.
}

struct FixedCase {
  const char* locale;
  double value;
  const char* text;
};

TEST(Culture, FormatFixed1RoundsHalfAwayFromZeroWithoutGrouping) {
  // 1.25 is exact in binary and a true tie, so it goes to 1.3. 1.15 is stored slightly below its
  // decimal value, yet 1.2 is expected, so rounding the stored value alone is not enough. -0.04
  // rounds to zero and loses its sign, and 999.95 carries over to 1000.0 with no grouping mark.
  const FixedCase cases[] = {
      {"en_US", 1.5, "1.5"},   {"en_US", 1.25, "1.3"},      {"en_US", -1.25, "-1.3"},
      {"en_US", 1.15, "1.2"},  {"en_US", 0.05, "0.1"},      {"en_US", 0.0, "0.0"},
      {"en_US", -0.04, "0.0"}, {"en_US", 999.95, "1000.0"}, {"en_US", 1234567.0, "1234567.0"},
      {"de_DE", 1.5, "1,5"},   {"de_DE", 1000.0, "1000,0"}, {"ar_EG", 2.5, "2.5"},
  };
  for (const FixedCase& c : cases) {
    EXPECT_EQ(Culture(c.locale).FormatFixed1(c.value), c.text) << c.locale << ' ' << c.value;
  }
}

TEST(Culture, DecimalSeparatorIsTheCulturesOwn) {
  EXPECT_EQ(Culture("en_US").DecimalSeparator(), U'.');
  EXPECT_EQ(Culture("de_DE").DecimalSeparator(), U',');
  EXPECT_EQ(Culture("fr_FR").DecimalSeparator(), U',');
}

TEST(Culture, MonthDayInANamedCulture) {
  const Culture culture("de_DE");  // The device culture plays no part.
  const TimePoint t = LocalNoon(2023, 12, 18);
  // Culture names are accepted with a hyphen or an underscore, and with the region in lower case.
  EXPECT_EQ(culture.MonthDay(t, "en-US"), "December 18");
  EXPECT_EQ(culture.MonthDay(t, "zh-cn"), "12月18日");
  EXPECT_EQ(culture.MonthDay(t, "en_US"), "December 18");
}

// Sets the locale variables for one test and puts the old values back.
class ProcessLocale : public ::testing::Test {
 protected:
  static constexpr const char* kVariables[] = {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LANG"};

  ProcessLocale() {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      // Unset is kept as nullopt, distinct from set but empty, so that the destructor can restore
      // either state. The value is copied because the pointer from getenv may not outlive the
      // unsetenv below.
      saved_.emplace_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  ~ProcessLocale() override {
    // Entry i belongs to variable i, since the constructor saved them in the order of kVariables.
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) {
        setenv(kVariables[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kVariables[i]);
      }
    }
  }

  std::vector<std::optional<std::string>> saved_;
};

struct EnvironmentCase {
  const char* lcAll;
  const char* lcTime;
  const char* lang;
  const char* expected;
};

TEST_F(ProcessLocale, EmptyNameReadsTheEnvironment) {
  // LC_ALL wins over LC_TIME, which wins over LANG, and an empty LC_ALL counts as unset. Suffixes
  // such as .UTF-8 and @euro are dropped, and C, POSIX or no setting at all gives en_US.
  const EnvironmentCase cases[] = {
      {nullptr, nullptr, nullptr, "en_US"},
      {nullptr, nullptr, "C.UTF-8", "en_US"},
      {nullptr, nullptr, "POSIX", "en_US"},
      {nullptr, nullptr, "de_DE.UTF-8", "de_DE"},
      {nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", "fr_FR"},
      {"zh_CN.UTF-8", "fr_FR", "de_DE", "zh_CN"},
      {"", nullptr, "de_DE@euro", "de_DE"},
  };
  for (const EnvironmentCase& c : cases) {
    // Each row sets or unsets all three variables, so nothing carries over from the row before.
    for (const auto& [name, value] : {std::pair{"LC_ALL", c.lcAll}, std::pair{"LC_TIME", c.lcTime},
                                      std::pair{"LANG", c.lang}}) {
      if (value != nullptr) {
        setenv(name, value, 1);
      } else {
        unsetenv(name);
      }
    }
    EXPECT_EQ(Culture().Name(), c.expected) << (c.lang != nullptr ? c.lang : "(no LANG)");
  }
  // The last row left LC_ALL empty and LC_TIME unset, so LANG alone decides here.
  setenv("LANG", "de_DE.UTF-8", 1);
  EXPECT_EQ(Culture().ShortDate(LocalNoon(2023, 12, 18)), "18.12.2023");
}

}  // namespace
}  // namespace upshot

/*
 * Checks how local times are parsed and how a trusted clock keeps the date from moving back when
 * the device clock does. The trusted clock reads a device clock and, given a path, keeps an anchor
 * file there. The tests move a fake device clock, call Now to have the anchor written, then build
 * a second clock on the same file to stand for a restart. Expected times are built in local time,
 * so they hold in any time zone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/system/clocks.h"

namespace upshot {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using std::chrono::year_month_day;

// Built with mktime so that the tests hold in any time zone.
TimePoint Local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  // The C structure counts years from 1900 and months from 0, so December 2026 is stored as 126
  // and 11.
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  // A negative value makes mktime work out for itself whether daylight saving time applies.
  fields.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&fields));
}

// Does not check the date, so a day that does not exist, such as 29 February 2026, can be built
// and passed on.
year_month_day Date(int year, unsigned month, unsigned day) {
  return {std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
}

struct GoodTime {
  const char* text;
  TimePoint expected;
};

TEST(ParseLocalTime, AcceptsDatesWithOptionalTimes) {
  // Seconds may be left out, and so may the whole time, which then means midnight. 29 February is
  // accepted because 2024 is a leap year.
  const GoodTime cases[] = {
      {"2026-12-23T08:30:00", Local(2026, 12, 23, 8, 30)},
      {"2026-12-23 08:30", Local(2026, 12, 23, 8, 30)},
      {"2026-12-23T23:59:59", Local(2026, 12, 23, 23, 59, 59)},
      {"2026-12-23", Local(2026, 12, 23)},
      {"2024-02-29", Local(2024, 2, 29)},
  };
  for (const GoodTime& c : cases) {
    EXPECT_EQ(ParseLocalTime(c.text), c.expected) << c.text;
  }
}

TEST(ParseLocalTime, RejectsMalformedText) {
  // The whole text must match: fields have a fixed width, out-of-range values are not rolled over,
  // and blanks, zone letters or fractions around a good date spoil it.
  for (const char* text : {"",
                           "2026",
                           "2026-12-23T",
                           "2026-12-23T08",
                           "2026-12-23T8:30",
                           "2026-1-23",
                           "26-12-23",
                           "2026/12/23",
                           "2026-13-01",
                           "2026-00-10",
                           "2026-02-29",
                           "2026-12-32",
                           "2026-12-00",
                           "2026-12-23T24:00",
                           "2026-12-23T08:60",
                           "2026-12-23T08:30:60",
                           "2026-12-23T08:30:00Z",
                           "2026-12-23T08:30:00.5",
                           " 2026-12-23",
                           "2026-12-23 ",
                           "2026-12-23x",
                           "+026-12-23",
                           "2026-12-23_08:30",
                           "yyyy-mm-dd"}) {
    EXPECT_EQ(ParseLocalTime(text), std::nullopt) << '"' << text << '"';
  }
}

TEST(DeviceClock, StartedAtAGivenTimeRunsOnFromThere) {
  const TimePoint start = Local(2026, 12, 23, 8, 30);
  const DeviceClock clock(start);
  const TimePoint first = clock.Now();
  const TimePoint second = clock.Now();
  EXPECT_GE(first, start);
  // The clock really runs, so the test allows a minute of slack instead of an exact time.
  EXPECT_LT(first, start + 1min);
  EXPECT_GE(second, first);
}

TEST(TrustedClock, DeviceClockSetBackDoesNotMoveTheDateBack) {
  FakeClock device(Local(2026, 12, 23, 8, 30));
  const TrustedClock trusted(device);
  const TimePoint before = trusted.Now();

  // The device now stands on 22 December, but the trusted clock must not return less than it did
  // before.
  device.Advance(-24h);
  const TimePoint after = trusted.Now();
  EXPECT_GE(after, before);
  EXPECT_EQ(LocalDate(after), Date(2026, 12, 23));

  device.Set(Local(2026, 12, 25, 9, 0));  // Forwards, the device clock is followed.
  EXPECT_EQ(LocalDate(trusted.Now()), Date(2026, 12, 25));
}

class TrustedClockFileTest : public ::testing::Test {
 protected:
  TrustedClockFileTest() {
    std::random_device seed;
    dir_ = fs::temp_directory_path() / ("upshot-clock-" + std::to_string(seed()));
    fs::create_directories(dir_);
  }
  ~TrustedClockFileTest() override {
    // Taking an error code keeps remove_all from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path Anchor() const { return dir_ / "trusted-clock"; }

  fs::path dir_;
  FakeClock device_{Local(2026, 12, 23, 8, 30)};
};

TEST_F(TrustedClockFileTest, AnchorSurvivesARestartWithTheClockSetBack) {
  {
    const TrustedClock trusted(device_, Anchor());
    // The result is dropped on purpose: asking for the time is what records the anchor.
    trusted.Now();
    device_.Advance(2h);
    trusted.Now();
  }
  // The device had reached 10:30 on the 23rd, so going back 26 hours puts it at 8:30 on the 22nd.
  // Only the anchor can tell the restarted clock that it was already 10:30.
  device_.Advance(-26h);
  const TrustedClock restarted(device_, Anchor());
  const TimePoint now = restarted.Now();
  EXPECT_GE(now, Local(2026, 12, 23, 10, 30));
  EXPECT_LT(now, Local(2026, 12, 23, 10, 31));
}

TEST_F(TrustedClockFileTest, NewDayIsPersistedAtOnce) {
  device_.Set(Local(2026, 12, 23, 23, 59, 40));
  {
    const TrustedClock trusted(device_, Anchor());
    trusted.Now();
    device_.Advance(30s);  // Past midnight, yet less than a minute later.
    trusted.Now();
  }
  // The device passed midnight to 00:00:10 on the 24th and now falls back to the 22nd, so the 24th
  // can come only from the file.
  device_.Advance(-48h);
  EXPECT_EQ(LocalDate(TrustedClock(device_, Anchor()).Now()), Date(2026, 12, 24));
}

TEST_F(TrustedClockFileTest, GarbledAnchorIsIgnoredAndReplaced) {
  // Covers text, an empty file, trailing characters, a negative number and numbers too large for
  // 64 bits.
  for (const std::string& garbage :
       {std::string("garbage"), std::string(), std::string("12x"), std::string("-5"),
        std::string("99999999999999999999999"), std::string(500, '7')}) {
    std::ofstream(Anchor(), std::ios::binary) << garbage;
    device_.Set(Local(2026, 12, 23, 8, 30));
    const TrustedClock trusted(device_, Anchor());
    const TimePoint now = trusted.Now();
    EXPECT_GE(now, device_.Now()) << garbage;
    EXPECT_LT(now, device_.Now() + 1min) << garbage;

    device_.Advance(-24h);  // The garbled file was rewritten with a sound anchor.
    EXPECT_EQ(LocalDate(TrustedClock(device_, Anchor()).Now()), Date(2026, 12, 23)) << garbage;
  }
}

}  // namespace
}  // namespace upshot

namespace upshot {
namespace {

// The newest day the store has recorded holds the date when the anchor is gone or put aside,
// and vouches for an anchor that far ahead; an anchor beyond both is still put aside.
TEST_F(TrustedClockFileTest, TheStoresNewestDayHoldsTheDateWithoutAnAnchor) {
  // Dereferenced without a check because the date exists and lies within the years the clock
  // accepts.
  const TimePoint newestDay = *LocalDayStart(Date(2026, 12, 23));
  struct Case {
    const char* what;
    const char* anchorFile;  ///< nullptr: no file
    int deviceYear;
    year_month_day date;
    bool keptAside;
  };
  const Case cases[] = {
      {"anchor deleted, device a week back", nullptr, 2026, Date(2026, 12, 23), false},
      {"anchor garbled, device a week back", "garbage", 2026, Date(2026, 12, 23), true},
      {"device two years back: the store vouches for the anchor", "1798113600000", 2024, Date(2026, 12, 24),
       false},
      {"anchor beyond the store and the device by years", "7226582400000", 2024, Date(2026, 12, 23), true},
  };
  for (const Case& c : cases) {
    // Starts from an empty directory, so that a file put aside in one case is not counted in the
    // next.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (c.anchorFile) std::ofstream(Anchor()) << c.anchorFile << "\n";
    device_.Set(Local(c.deviceYear, 12, 16, 9, 0));
    const TrustedClock trusted(device_, Anchor(), newestDay);
    EXPECT_EQ(LocalDate(trusted.Now()), c.date) << c.what;
    bool aside = false;
    for (const auto& entry : fs::directory_iterator(dir_))
      aside |= entry.path().filename().string().rfind("trusted-clock.damaged-", 0) == 0;
    EXPECT_EQ(aside, c.keptAside) << c.what;
  }
  // The device is now later than the store's newest day, which sets a lower bound for the date and
  // never an upper one.
  device_.Set(Local(2027, 1, 5, 9, 0));
  EXPECT_EQ(LocalDate(TrustedClock(device_, Anchor(), newestDay).Now()), Date(2027, 1, 5))
      << "a later device clock is followed as ever";
}

TEST(LocalDayStart, IsTheDaysFirstLocalMomentWithinTheClocksYears) {
  EXPECT_EQ(LocalDayStart(Date(2026, 12, 23)), Local(2026, 12, 23));
  EXPECT_EQ(LocalDate(*LocalDayStart(Date(2024, 2, 29))), Date(2024, 2, 29));
  EXPECT_EQ(LocalDayStart(Date(2026, 2, 29)), std::nullopt);
  // A real calendar date, but beyond the years the clock accepts, so it gives no value, just like
  // a day that does not exist.
  EXPECT_EQ(LocalDayStart(Date(2200, 1, 1)), std::nullopt);
}

}  // namespace
}  // namespace upshot

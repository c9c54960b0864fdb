#include "platform/system/clocks.h"

#include "platform/common/log.h"
#include "platform/system/file_aside.h"
#include "platform/system/plain_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <system_error>

namespace upshot {
namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;
using std::chrono::system_clock;

// The persisted anchor must leave room for adding elapsed time without overflowing the
// nanosecond time point; anything outside 1970..2200 is taken for a garbled file.
constexpr std::int64_t kLatestAnchorMs = 7258118400000;  // 2200-01-01T00:00:00Z
constexpr auto kPersistStep = std::chrono::minutes(1);
// An anchor may run ahead of a device clock set back by a few months; a year ahead, it
// would pin the game's date far away for good.
constexpr auto kMostAheadOfDevice = std::chrono::days(366);
constexpr int kEarliestYear = 1970;
constexpr int kLatestYear = 2199;
// An anchor file is a single number; anything much longer is not ours.
constexpr std::size_t kMaxAnchorFileBytes = 64;

system_clock::duration SteadyToSystem(std::chrono::steady_clock::duration elapsed) {
  return duration_cast<system_clock::duration>(elapsed);
}

bool ReadDigits(std::string_view text, std::size_t pos, std::size_t count, int& out) {
  if (pos + count > text.size()) {
    return false;
  }
  const std::string_view digits = text.substr(pos, count);
  if (!std::all_of(digits.begin(), digits.end(),
                   [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
    return false;
  }
  std::from_chars(digits.data(), digits.data() + digits.size(), out);
  return true;
}

struct LocalFields {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Accepts "YYYY-MM-DD", optionally followed by 'T' or ' ' and "HH:MM" or "HH:MM:SS".
std::optional<LocalFields> SplitLocalTime(std::string_view text) {
  LocalFields f;
  if (text.size() < 10 || !ReadDigits(text, 0, 4, f.year) || text[4] != '-' ||
      !ReadDigits(text, 5, 2, f.month) || text[7] != '-' || !ReadDigits(text, 8, 2, f.day)) {
    return std::nullopt;
  }
  if (text.size() == 10) {
    return f;
  }
  if ((text[10] != 'T' && text[10] != ' ') || text.size() < 16 || !ReadDigits(text, 11, 2, f.hour) ||
      text[13] != ':' || !ReadDigits(text, 14, 2, f.minute)) {
    return std::nullopt;
  }
  if (text.size() > 16 && (text.size() != 19 || text[16] != ':' || !ReadDigits(text, 17, 2, f.second))) {
    return std::nullopt;
  }
  return f;
}

bool IsValid(const LocalFields& f) {
  const std::chrono::year_month_day date{std::chrono::year(f.year),
                                         std::chrono::month(static_cast<unsigned>(f.month)),
                                         std::chrono::day(static_cast<unsigned>(f.day))};
  return date.ok() && f.hour < 24 && f.minute < 60 && f.second < 60;
}

// Nullopt for a missing file (no anchor yet: the first run, or a fresh data directory);
// `wrong` says what the file is when it is there but not an anchor (not a number, or no
// file at all: a directory, FIFO or device is never read, so it can neither block nor
// fill the memory).
std::optional<TimePoint> ReadAnchorFile(const std::filesystem::path& file, std::string& wrong) {
  wrong.clear();
  PlainFile read = ReadPlainFile(file, kMaxAnchorFileBytes);
  if (read.status == PlainFile::Status::kNotAFile || read.status == PlainFile::Status::kTooLarge) {
    wrong = read.status == PlainFile::Status::kTooLarge ? "is not an anchor" : read.problem;
    return std::nullopt;
  }
  if (read.status != PlainFile::Status::kRead) {
    return std::nullopt;
  }
  std::string& text = read.bytes;
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) {
    text.pop_back();
  }
  std::int64_t ms = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
  if (error != std::errc{} || end != text.data() + text.size() || ms < 0 || ms > kLatestAnchorMs) {
    wrong = "is not an anchor";
    return std::nullopt;
  }
  return TimePoint(duration_cast<system_clock::duration>(milliseconds(ms)));
}

// Replaced whole, so that a kill or a full disk mid-write leaves the old anchor.
bool WriteAnchorFile(const std::filesystem::path& file, TimePoint t) {
  std::string error;
  if (!ReplaceFileDurably(
          file, std::to_string(duration_cast<milliseconds>(t.time_since_epoch()).count()) + "\n", &error)) {
    Log::Warn("trusted clock: {}", error);
    return false;
  }
  return true;
}

void KeepAnchorAside(const std::filesystem::path& file, std::string_view why) {
  std::string error;
  const std::optional<std::filesystem::path> aside = MoveFileAside(file, &error);
  if (aside) {
    Log::Warn("trusted clock: the anchor file {} {}; it was moved to {} and replaced", file.string(), why,
              aside->string());
  } else {
    Log::Warn("trusted clock: the anchor file {} {} and cannot be moved aside ({}); it is replaced",
              file.string(), why, error);
  }
}

}  // namespace

DeviceClock::DeviceClock(std::optional<TimePoint> startAt)
    : startAt_(startAt), startedSteady_(std::chrono::steady_clock::now()) {}

TimePoint DeviceClock::Now() const {
  if (!startAt_) {
    return system_clock::now();
  }
  return *startAt_ + SteadyToSystem(std::chrono::steady_clock::now() - startedSteady_);
}

TrustedClock::TrustedClock(const Clock& device)
    : device_(device), anchor_(device.Now()), anchorSteady_(std::chrono::steady_clock::now()) {}

TrustedClock::TrustedClock(const Clock& device, std::filesystem::path anchorFile,
                           std::optional<TimePoint> floor)
    : TrustedClock(device) {
  anchorFile_ = std::move(anchorFile);
  LoadAnchor(floor);
}

void TrustedClock::LoadAnchor(std::optional<TimePoint> floor) {
  std::string wrong;
  persisted_ = ReadAnchorFile(*anchorFile_, wrong);
  // A store that has recorded days far ahead vouches for an anchor as far ahead: putting it
  // aside would only be undone by the floor, at every start.
  const TimePoint vouched = floor ? std::max(device_.Now(), *floor) : device_.Now();
  if (!wrong.empty()) {
    KeepAnchorAside(*anchorFile_, wrong);
  } else if (persisted_ && *persisted_ > vouched + kMostAheadOfDevice) {
    KeepAnchorAside(*anchorFile_, "is more than a year ahead of the device clock");
    persisted_.reset();
  }
  if (persisted_) {
    // The time between the last run and this one is unknown (the machine may have been
    // off), so the stored anchor counts as if it were taken just now.
    anchor_ = std::max(anchor_, *persisted_);
  }
  if (floor) anchor_ = std::max(anchor_, *floor);
}

TimePoint TrustedClock::Now() const {
  const std::lock_guard lock(mutex_);
  const auto steadyNow = std::chrono::steady_clock::now();
  const TimePoint estimate = anchor_ + SteadyToSystem(steadyNow - anchorSteady_);
  const TimePoint t = std::max(device_.Now(), estimate);
  anchor_ = t;
  anchorSteady_ = steadyNow;
  PersistIfDue(t);
  return t;
}

void TrustedClock::PersistIfDue(TimePoint t) const {
  if (!anchorFile_) {
    return;
  }
  const bool due = !persisted_ || t > *persisted_ + kPersistStep || LocalDate(t) != LocalDate(*persisted_);
  if (!due) {
    return;
  }
  // Even a failed write moves the mark on: retrying on every call would flood the log,
  // and the in-memory anchor still guards this session.
  WriteAnchorFile(*anchorFile_, t);
  persisted_ = t;
}

std::chrono::year_month_day LocalDate(TimePoint t) {
  const std::time_t seconds = system_clock::to_time_t(t);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) {
    return {std::chrono::floor<std::chrono::days>(t)};
  }
  return {std::chrono::year(local.tm_year + 1900),
          std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
          std::chrono::day(static_cast<unsigned>(local.tm_mday))};
}

std::optional<TimePoint> LocalDayStart(std::chrono::year_month_day date) {
  if (!date.ok()) return std::nullopt;
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return ParseLocalTime(text);
}

std::optional<TimePoint> ParseLocalTime(std::string_view text) {
  const std::optional<LocalFields> fields = SplitLocalTime(text);
  if (!fields || !IsValid(*fields) || fields->year < kEarliestYear || fields->year > kLatestYear ||
      (fields->year == kEarliestYear && fields->month == 1 && fields->day == 1)) {
    return std::nullopt;  // The first day of 1970 is before the epoch in zones east of UTC.
  }
  std::tm local{};
  local.tm_year = fields->year - 1900;
  local.tm_mon = fields->month - 1;
  local.tm_mday = fields->day;
  local.tm_hour = fields->hour;
  local.tm_min = fields->minute;
  local.tm_sec = fields->second;
  local.tm_isdst = -1;  // Let the time zone decide whether summer time applies.
  const std::time_t seconds = std::mktime(&local);
  if (seconds == static_cast<std::time_t>(-1) && local.tm_year != fields->year - 1900) {
    return std::nullopt;  // -1 is also a real second (1969-12-31T23:59:59 UTC).
  }
  return system_clock::from_time_t(seconds);
}

}  // namespace upshot

namespace upshot {

std::string FormatLocalTime(TimePoint t) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

}  // namespace upshot

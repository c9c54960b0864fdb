// Any stored text as a date: the stored form reads back only its own text, and the reading of
// earlier versions' culture forms gives a day in range or nothing, never a crash.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/system/stored_date.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace std::chrono;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto day = upshot::StoredDate::Parse(text))
    if (upshot::StoredDate(year_month_day(*day)).Text() != text) __builtin_trap();
  const sys_days today{year{2026} / December / 23};
  if (const auto day = upshot::ReadLegacyDate(text, today))
    if (*day < sys_days{year{1970} / 1 / 1} || *day > sys_days{year{9999} / 12 / 31}) __builtin_trap();
  return 0;
}

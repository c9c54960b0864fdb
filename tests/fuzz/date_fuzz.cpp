// Any text as a --now time: a time in the accepted range or nothing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/system/clocks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = upshot::ParseLocalTime(text);
  if (parsed) {
    const auto earliest = upshot::ParseLocalTime(upshot::kEarliestLocalTime);
    const auto latest = upshot::ParseLocalTime(upshot::kLatestLocalTime);
    if (*parsed < *earliest || *parsed > *latest) __builtin_trap();
    upshot::LocalDate(*parsed);
  }
  return 0;
}

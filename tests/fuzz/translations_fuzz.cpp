// Any bytes as a language file: a table of key → non-empty text, or nothing after a line in
// the log. Never a crash.
#include "platform/common/log.h"
#include "platform/ui/localization_package.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    upshot::Log::BeginCapture(true);
    return true;
  }();
  (void)quiet;
  const auto table =
      upshot::ParseTranslations(std::string_view(reinterpret_cast<const char*>(data), size), "Fuzz.json");
  for (const auto& [key, text] : table)
    if (text.empty()) __builtin_trap();  // an empty text falls back to English, never shows blank
  upshot::Log::EndCapture();
  upshot::Log::BeginCapture(true);
  return 0;
}

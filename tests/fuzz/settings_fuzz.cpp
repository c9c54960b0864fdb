// Any bytes as settings.json: read over the defaults, each problem one short line naming the
// file, the defaults kept for what is wrong. Never a crash.
#include "platform/ads/ad_settings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> problems;
  const upshot::AdSettings settings = upshot::ParseAdSettings(
      std::string_view(reinterpret_cast<const char*>(data), size), "settings.json", &problems);
  for (const std::string& problem : problems) {
    if (problem.rfind("settings.json: ", 0) != 0) __builtin_trap();                         // names the file
    if (problem.find('\n') != std::string::npos || problem.size() > 400) __builtin_trap();  // one short line
  }
  if (!(settings.fillRate >= 0 && settings.fillRate <= 1)) __builtin_trap();
  if (settings.latencyMs < 0 || settings.latencyMs > 600000) __builtin_trap();
  if (!upshot::IsAdUnitId(settings.bannerUnitId) || !upshot::IsAdUnitId(settings.rewardedUnitId) ||
      !upshot::IsAdUnitId(settings.interstitialUnitId))
    __builtin_trap();
  return 0;
}

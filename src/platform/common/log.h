#pragma once
// The game's log of error and information lines (spdlog underneath). Tests can capture the
// lines they expect instead of reading stderr.

#include <fmt/format.h>

#include <string>
#include <vector>

namespace upshot {

class Log {
 public:
  enum class Level { Info, Warning, Error };
  struct Line {
    Level level;
    std::string text;
  };

  template <class... Args>
  static void Info(fmt::format_string<Args...> f, Args&&... args) {
    // An information line nobody reads is not formatted: the pilot notes every attempt in play.
    if (!Wanted(Level::Info)) return;
    Write(Level::Info, fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Warn(fmt::format_string<Args...> f, Args&&... args) {
    Write(Level::Warning, fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(Level::Error, fmt::format(f, std::forward<Args>(args)...));
  }
  static void Write(Level level, std::string text);
  /// Whether a line of `level` would be printed or captured.
  static bool Wanted(Level level);

  /// Lines written since capture began are kept for inspection (and still printed unless quiet).
  static void BeginCapture(bool quiet = true);
  static std::vector<Line> EndCapture();
  /// Whether a captured line contains `fragment`.
  static bool Captured(std::string_view fragment);
  /// Only errors reach stderr (keeps headless runs and test output readable).
  static void SetVerbose(bool verbose);
};

}  // namespace upshot

/*
 * Sends each line to a stderr logger, to a capture list, or to both, through one process-wide
 * State. Capture runs from BeginCapture to EndCapture, which hands the lines over, so Captured
 * must be asked before it.
 */
#include "platform/common/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace upshot {
namespace {

struct State {
  bool capturing = false;
  bool quiet = false;
  std::vector<Log::Line> lines;
  std::shared_ptr<spdlog::logger> logger;
};

State& GetState() {
  // Built once, on first use; spdlog refuses a second logger registered under the same name.
  static State state = [] {
    State s;
    s.logger = spdlog::stderr_color_mt("upshot");
    s.logger->set_pattern("[%l] %v");
    s.logger->set_level(spdlog::level::warn);
    return s;
  }();
  return state;
}

}  // namespace

void Log::Write(Level level, std::string text) {
  State& s = GetState();
  if (!(s.capturing && s.quiet)) {
    switch (level) {
      case Level::Info:
        s.logger->info(text);
        break;
      case Level::Warning:
        s.logger->warn(text);
        break;
      case Level::Error:
        s.logger->error(text);
        break;
    }
  }
  // Stored whatever the logger's level, and last, because the move empties the text printed above.
  if (s.capturing) s.lines.push_back({level, std::move(text)});
}

void Log::BeginCapture(bool quiet) {
  State& s = GetState();
  s.capturing = true;
  s.quiet = quiet;
  // Drops lines from an earlier capture that was never ended.
  s.lines.clear();
}

std::vector<Log::Line> Log::EndCapture() {
  State& s = GetState();
  s.capturing = false;
  return std::move(s.lines);
}

bool Log::Captured(std::string_view fragment) {
  for (const Line& line : GetState().lines)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

bool Log::Wanted(Level level) {
  State& s = GetState();
  // Even a quiet capture wants each level, since Write stores the line.
  if (s.capturing) return true;
  switch (level) {
    case Level::Info:
      return s.logger->should_log(spdlog::level::info);
    case Level::Warning:
      return s.logger->should_log(spdlog::level::warn);
    case Level::Error:
      return s.logger->should_log(spdlog::level::err);
  }
  return true;
}

void Log::SetVerbose(bool verbose) {
  GetState().logger->set_level(verbose ? spdlog::level::info : spdlog::level::warn);
}

}  // namespace upshot

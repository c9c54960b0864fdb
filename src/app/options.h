#pragma once
// The command line of the upshot binary.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace upshot {

struct Options {
  std::filesystem::path dataDir;  ///< where progress.sqlite3 lives
  std::optional<uint64_t> seed;
  bool headless = false;
  uint64_t frames = 0;  ///< 0 = until the window closes (headless: until the game quits)
  bool fullscreen = false;
  int windowWidth = 540, windowHeight = 960;
  bool windowGiven = false;  ///< --window was given: it wins over the size the window last had
  std::string scene = "Main";
  std::string systemLanguage;  ///< overrides the language the desktop reports
  std::filesystem::path script, dumpState, screenshot;
  std::filesystem::path record;  ///< where to write this run's inputs (--record)
  std::filesystem::path replay;  ///< a recorded run to play back (--replay)
  std::filesystem::path ghost;   ///< a friend's shared ghost to race (--ghost)
  bool autoplay = false;
  std::string now;  ///< ISO 8601 local time the clocks start at
  bool verbose = false;
  // The simulated ad network; unset values come from settings.json, then the defaults.
  std::optional<double> adsFill;      ///< share of ad loads that succeed, 0..1
  std::optional<int> adsLatencyMs;    ///< how long an ad load takes
  bool adsCloseEarly = false;         ///< every advert is closed before its reward
  int layoutDigest = 0;               ///< with a level number: print that level's layout digest and exit
};

/// What parsing decided: run with the options, or exit at once with a code.
struct ParseResult {
  Options options;
  std::optional<int> exitCode;
};

/// Parses argv; prints help, version or the problem and the usage itself.
ParseResult ParseOptions(int argc, char** argv);

/// $XDG_DATA_HOME/upshot, else ~/.local/share/upshot.
std::filesystem::path DefaultDataDir();

}  // namespace upshot

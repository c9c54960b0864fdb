/*
 * Turns the command line into an Options value, or into an exit code when the program should stop
 * at once. Flags are bound by reference to fields of the result or to local strings, so the parser
 * fills them while it runs, and small validators refuse bad text with a message of their own.
 * Checks that need more than one flag's text, such as the window size, the start time and the data
 * directory, follow once parsing has succeeded. A result without an exit code means the options
 * are ready to run with.
 */
#include "app/options.h"

#include "platform/system/clocks.h"
#include "platform/system/plain_file.h"
#include "run/game_manager.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <regex>

namespace upshot {

// A variable that is set but empty counts as unset, so XDG_DATA_HOME="" falls through to HOME.
// With neither, the directory lies under the current one. The path is only put together here, not
// created.
std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "upshot";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "upshot";
  return std::filesystem::current_path() / "upshot-data";
}

namespace {

// Both outputs are written before the range check, so after a false result they may hold the
// refused size: 99x500 matches the pattern, is stored, then fails the minimum of 100.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  // At most five digits a side keeps std::stoi within int. The whole text must match, so a sign, a
  // space or a capital X is refused.
  static const std::regex pattern(R"((\d{2,5})x(\d{2,5}))");
  std::smatch m;
  if (!std::regex_match(text, m, pattern)) return false;
  width = std::stoi(m[1]);
  height = std::stoi(m[2]);
  return width >= 100 && height >= 100 && width <= 16384 && height <= 16384;
}

// An empty directory name would silently fall back to the default directory.
CLI::Validator NonEmpty() {
  return CLI::Validator(
      [](std::string& text) { return text.empty() ? "expected a directory, got an empty name" : ""; }, "DIR");
}

// CLI11 would wrap "-1" and clamp "99999999999999999999" into a uint64_t; only plain digits that fit.
CLI::Validator WholeNumber(std::optional<uint64_t>* out) {
  // The validator also delivers the number: it writes through `out` while parsing runs, so the
  // optional must outlive the parse. An empty string returned means the text is accepted.
  return CLI::Validator(
      [out](std::string& text) -> std::string {
        uint64_t value = 0;
        // from_chars takes no minus sign for an unsigned type and skips no blanks. "12x" stops at
        // the x, short of the end, and 18446744073709551616 reports out of range; both are
        // refused.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
          return "expected a whole number from 0 to 18446744073709551615";
        *out = value;
        return "";
      },
      "N");
}

// A script or recording to read: it must be there, and be a file (a FIFO would block the
// read, a device never end it); said in the words the game uses for every odd file.
CLI::Validator FileToRead() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (const std::string kind = SpecialKind(text); !kind.empty())
          return text + " is " + kind + ", not a file";
        // With an error code, exists() gives false instead of throwing when the path can't be
        // examined, so that case is reported as a missing file too.
        std::error_code ec;
        if (!std::filesystem::exists(text, ec)) return "File does not exist: " + text;
        return "";
      },
      "FILE");
}

}  // namespace

ParseResult ParseOptions(int argc, char** argv) {
  ParseResult result;
  Options& o = result.options;
  CLI::App app{
      "Upshot: a portrait arcade climber. Hold to aim in slow motion, release to fire; the recoil throws you "
      "up."};
  app.name("upshot");
  // `seed` only gives the option a place for its text; the number used is the one its validator
  // stores in the options.
  std::string dataDir, window, seed;
  bool version = false;
  app.add_flag("--version", version, "Print the version and exit");
  app.add_option("--data-dir", dataDir,
                 "Directory of the saved progress (default: $XDG_DATA_HOME/upshot or ~/.local/share/upshot)")
      ->check(NonEmpty());
  CLI::Option* seedOption =
      app.add_option("--seed", seed,
                     "Seed of the random numbers, 0 to 18446744073709551615 (default: from the clock)")
          ->check(WholeNumber(&o.seed));
  app.add_flag("--headless", o.headless, "Run without a window or sound");
  // Zero is refused because in Options it stands for no limit. Eighteen digits at most always fit
  // 64 bits, and the digit test comes first, so std::stoull can't throw.
  const CLI::Validator wholeFrames(
      [](std::string& text) -> std::string {
        const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        return digits && text.size() <= 18 && std::stoull(text) > 0
                   ? ""
                   : "expected a whole number of frames, 1 or more";
      },
      "N");
  app.add_option("--frames", o.frames, "Stop after N frames")->check(wholeFrames);
  app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 toggles)");
  CLI::Option* windowOption =
      app.add_option("--window", window, "Window size, WxH (default: as last time, else 540x960)");
  app.add_option(
      "--system-language", o.systemLanguage,
      "Language the system reports: English, Chinese, ChineseSimplified, ChineseTraditional, Arabic");
  app.add_option("--scene", o.scene, "Scene to start in (default Main)");
  CLI::Option* script =
      app.add_option("--script", o.script, "JSON file of timed pointer events and taps to play")
          ->check(FileToRead());
  app.add_option("--record", o.record, "Write every input of the run, with its seed and start time, to FILE");
  CLI::Option* replay =
      app.add_option("--replay", o.replay, "Play back a run written by --record (its seed and time too)")
          ->check(FileToRead())
          ->excludes(script);
  app.add_option("--ghost", o.ghost,
                 "Race the shared ghost in FILE on the level (or day's climb) it was played on")
      ->check(FileToRead());
  app.add_option("--dump-state", o.dumpState, "Write a JSON picture of the game to FILE at exit");
  app.add_option("--screenshot", o.screenshot, "Save a PNG of the last frame to FILE");
  app.add_flag("--autoplay", o.autoplay, "Let the built-in pilot play")->excludes(replay);
  app.add_option("--now", o.now, "Local time the clocks start at, ISO 8601 (2026-12-23T08:30:00)")
      ->excludes(replay);
  app.add_flag("--verbose", o.verbose, "Log information lines too");
  app.add_option("--ads-fill", o.adsFill, "Share of ad loads that succeed, 0 to 1 (default 1)")
      ->check(CLI::Range(0.0, 1.0));
  app.add_option("--ads-latency", o.adsLatencyMs, "Milliseconds an ad load takes (default 500)")
      ->check(CLI::Range(0, 600000));
  app.add_flag("--ads-close-early", o.adsCloseEarly, "Close every advert before its reward");
  // Nine digits at most fit an int; longer or non-numeric text becomes level 0, which the range
  // test refuses. So 0 stays free to mean that no digest was asked for.
  const CLI::Validator levelNumber(
      [](std::string& text) -> std::string {
        const bool digits =
            !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
        const int level = digits ? std::stoi(text) : 0;
        return level >= 1 && level <= RunState::kMaxLevel
                   ? ""
                   : "expected a level number from 1 to " + std::to_string(RunState::kMaxLevel);
      },
      "LEVEL");
  app.add_option("--layout-digest", o.layoutDigest,
                 "Lay out LEVEL's rows at --seed headless, print a digest of the layout and exit")
      ->check(levelNumber)
      ->needs(seedOption);
  // As --layout-digest needs --seed, this also keeps it from being combined with --replay.
  replay->excludes(seedOption);  // a replay runs with the seed it was recorded with

  try {
    // CallForHelp derives from ParseError, so it must be caught first; otherwise asking for help
    // would print to stderr and exit with 2.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    result.exitCode = 0;
    return result;
  } catch (const CLI::ParseError& e) {
    std::cerr << "upshot: " << e.what() << "\n\n" << app.help();
    result.exitCode = 2;
    return result;
  }
  // Tested after parsing, so an unknown flag beside --version still fails, but before the checks
  // below, so a malformed --window doesn't stop the version from printing.
  if (version) {
    std::cout << "upshot " << UPSHOT_VERSION << "\n";
    result.exitCode = 0;
    return result;
  }
  if (!window.empty() && !ParseWindowSize(window, o.windowWidth, o.windowHeight)) {
    std::cerr << "upshot: --window: expected WIDTHxHEIGHT such as 540x960, got \"" << window << "\"\n\n"
              << app.help();
    result.exitCode = 2;
    return result;
  }
  // The parsed time is dropped here: this only proves the text readable, and the options carry it
  // on as text.
  if (!o.now.empty() && !ParseLocalTime(o.now)) {
    std::cerr << "upshot: --now: expected an ISO 8601 local time from " << kEarliestLocalTime << " to "
              << kLatestLocalTime << " such as 2026-12-23T08:30:00, got \"" << o.now << "\"\n\n"
              << app.help();
    result.exitCode = 2;
    return result;
  }
  // Counted rather than compared with the default, so an explicit --window 540x960 still counts as
  // given.
  o.windowGiven = windowOption->count() > 0;
  o.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
  return result;
}

}  // namespace upshot

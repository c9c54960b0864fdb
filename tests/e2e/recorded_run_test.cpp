// --record and --replay: a run's inputs written with its seed and start time, and played back
// into the same end state, byte for byte.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace upshot::e2e {
namespace {

std::string ReadText(const std::filesystem::path& file) {
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  return text.str();
}

/// Runs `frames` headless frames after the loading screen in a data directory of its own under
/// `game`, and reads the dump it wrote under `name`.
GameRun Launch(const GameLaunch& game, const std::string& name, uint64_t frames, std::vector<std::string> extra) {
  frames += GameLaunch::kStartScreenFrames;
  const std::filesystem::path data = game.Dir() / ("data-" + name);
  GameLaunch::TakeSignInAhead(data);
  std::vector<std::string> args = {"--headless", "--frames", std::to_string(frames), "--data-dir", data.string(),
                                   "--dump-state",
                                   (game.Dir() / ("dump-" + name + ".json")).string()};
  args.insert(args.end(), extra.begin(), extra.end());
  GameRun run = game.RunArgs(args);
  run.dump = nlohmann::json::parse(ReadText(game.Dir() / ("dump-" + name + ".json")), nullptr, false);
  return run;
}

TEST(RecordedRun, APilotRunAndItsReplaysEndInTheSameState) {
  // No seed and no time given: the recording must carry the ones the run chose.
  GameLaunch game;
  const auto record = game.Dir() / "run.json";
  const GameRun recorded = Launch(game, "recorded", 2400, {"--autoplay", "--record", record.string()});
  ASSERT_EQ(recorded.exitCode, 0) << recorded.errors;
  const nlohmann::json file = nlohmann::json::parse(ReadText(record), nullptr, false);
  ASSERT_TRUE(file.is_object());
  EXPECT_TRUE(file["seed"].is_number_unsigned());
  EXPECT_TRUE(file["now"].is_string());
  // The seed is the clock's, so where the pilot stands after 40 s differs from run to run;
  // what it did is in the recording: its taps and shots.
  EXPECT_GT(file["events"].size(), 20u) << "the pilot's taps and shots";

  const std::string expected = ReadText(game.Dir() / "dump-recorded.json");
  for (const char* name : {"replay-1", "replay-2"}) {
    const GameRun replay = Launch(game, name, 2400, {"--replay", record.string()});
    ASSERT_EQ(replay.exitCode, 0) << replay.errors;
    EXPECT_EQ(ReadText(game.Dir() / ("dump-" + std::string(name) + ".json")), expected) << name;
  }
}

TEST(RecordedRun, KeysPadAndClickEventsOfAScriptAreRecordedAndReplayed) {
  GameLaunch game;
  game.Script(StartScript() + R"(,
    {"frame": 40, "pad": "attached"},
    {"frame": 60, "keyDown": "Space"}, {"frame": 70, "keyDown": "Left"}, {"frame": 72, "keyUp": "Left"},
    {"frame": 90, "keyUp": "Space"},
    {"frame": 120, "padAxis": ["RightTrigger", 1]}, {"frame": 125, "padAxis": ["LeftY", 0.75]},
    {"frame": 140, "padAxis": ["RightTrigger", 0]},
    {"frame": 145, "event": "ClickPauseDownEvent"})");
  const auto record = game.Dir() / "run.json";
  const GameRun recorded = Launch(game, "recorded", 150,
                                  {"--seed", "7", "--script", (game.Dir() / "script.json").string(), "--record", record.string()});
  ASSERT_EQ(recorded.exitCode, 0) << recorded.errors;
  const std::string text = ReadText(record);
  for (const char* fragment : {R"("keyDown":"Space")", R"("keyUp":"Left")", R"("pad":"attached")",
                               R"("padAxis":["LeftY",0.75])", R"("event":"ClickPauseDownEvent")", R"("seed": 7)"})
    EXPECT_NE(text.find(fragment), std::string::npos) << fragment << " in\n" << text;

  const GameRun replay = Launch(game, "replay", 150, {"--replay", record.string()});
  ASSERT_EQ(replay.exitCode, 0) << replay.errors;
  EXPECT_EQ(ReadText(game.Dir() / "dump-replay.json"), ReadText(game.Dir() / "dump-recorded.json"));
  EXPECT_EQ(recorded.dump["hud"]["bulletCount"].get<int>(), 8) << "two shots: one by the keyboard, one by the pad";
}

TEST(RecordedRun, BadRecordingsAndPlacesAreNamedBeforeTheRun) {
  GameLaunch game;
  struct Case {
    std::string file;  // the --replay file's text; empty: --record into a missing directory
    std::string message;
  };
  const std::vector<Case> cases = {
      {"", "cannot write the file"},
      {R"({"seed": "seven", "events": []})", "\"seed\" needs a whole number"},
      {R"({"seed": 1, "now": "yesterday", "events": []})", "\"now\" needs an ISO 8601 local time"},
      {R"({"seed": 1})", "needs its \"events\" array"},
      {R"({"seed": 1, "events": [], "extra": 1})", "(not \"extra\")"},
      {R"([{"frame": 3, "keyDown": "Hyper"}])", "\"keyDown\" needs a key name"},
      {R"([{"frame": 3, "padAxis": ["LeftX", 2]}])", "\"padAxis\" needs [axis name, value from -1 to 1]"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> extra;
    if (c.file.empty()) {
      extra = {"--record", (game.Dir() / "missing" / "run.json").string()};
    } else {
      std::ofstream(game.Dir() / "bad.json") << c.file;
      extra = {"--replay", (game.Dir() / "bad.json").string()};
    }
    const GameRun run = Launch(game, "bad", 5, extra);
    EXPECT_EQ(run.exitCode, 2) << c.file;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.file << ": " << run.errors;
  }
}

}  // namespace
}  // namespace upshot::e2e

// What the upshot binary does with bad input: a broken script, a bad flag, an unusable data
// directory. Each stops the game before its first frame with a message and an exit code.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace upshot::e2e {
namespace {

TEST(CommandLine, BadScriptsStopTheGameWithExitTwo) {
  struct Case {
    const char* script;
    std::vector<std::string> mentions;  // what the message must name
  };
  // Events are counted from 0, so a fault in the second one must be reported as "event 1". In the
  // ordering case the frames run 9, 9, 4: the message must blame event 2, which shows that two
  // events may share a frame and only a step backwards is refused.
  const Case cases[] = {
      {R"([{"frame": 5, "tap": "Canvas/BeginPanel/PlayButton"},, ])", {"not valid JSON"}},
      {R"({"frame": 5, "tap": "Canvas/BeginPanel/PlayButton"})", {"JSON array"}},
      {R"([{"frame": 5, "tap": "Canvas/BeginPanel/PlayButton"}, {"frame": 6, "jump": [1, 2]}])",
       {"event 1", "unknown action \"jump\""}},
      {R"([{"tap": "Canvas/BeginPanel/PlayButton"}])", {"event 0", "\"frame\""}},
      {R"([{"frame": 3, "down": [1]}])", {"event 0", "\"down\""}},
      {R"([{"frame": 3, "event": "ClickNoSuchDownEvent"}])", {"event 0", "click event"}},
      {R"([{"frame": 3, "down": [1, 2], "up": [1, 2]}])", {"event 0", "exactly one action"}},
      {R"([{"frame": 3, "screenshot": ""}])", {"event 0", "\"screenshot\" needs a PNG file"}},
      // Frames count from 1 and run in the file's order: nothing is sorted out silently.
      {R"([{"frame": 0, "tap": "Canvas/BeginPanel/PlayButton"}])", {"event 0", "counted from 1"}},
      {R"([{"frame": 9, "quit": true}, {"frame": 9, "keyDown": "Space"}, {"frame": 4, "keyUp": "Space"}])",
       {"event 2", "frame 4 comes before", "(9)"}},
      // Hostile files: nesting that would exhaust the stack, an event too long to echo.
      {"deep", {"nested deeper than"}},
      {"long", {"event 0", "..."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    GameLaunch game;
    // "deep" and "long" are keys expanded here, which keeps the trace above short. The first
    // becomes 100000 nested arrays, properly closed, so depth is its only fault; the second is one
    // event with a text of 1 << 20 = 1048576 characters. The keys are compared as std::string
    // because == on two char pointers would compare addresses.
    const std::string script =
        c.script == std::string("deep")   ? std::string(100000, '[') + std::string(100000, ']')
        : c.script == std::string("long") ? R"([{"frame": 1, "x": ")" + std::string(1 << 20, 'y') + "\"}]"
                                          : std::string(c.script);
    // The text goes in unwrapped: most cases bring their own brackets, and the one expecting "JSON
    // array" would lose its fault if they were added.
    const GameRun run = game.Script(script, /*wrapInArray=*/false).Run(30, 1);
    EXPECT_EQ(run.exitCode, 2);
    // The "long" case gives this bound its force: echoing that event whole would take over a
    // million characters.
    EXPECT_LT(run.errors.size(), 2000U) << "a message quotes at most an excerpt";
    for (const std::string& m : c.mentions) EXPECT_NE(run.errors.find(m), std::string::npos) << run.errors;
    EXPECT_TRUE(run.dump.is_null()) << "the game must not have started";
  }
}

TEST(CommandLine, BadFlagsExitTwoAndSayWhich) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  // Most cases expect the flag's name, but the two dates out of range expect the nearest accepted
  // day: 2300 is answered with 2199-12-31 and 1600 with 1970-01-02. The twenty-digit seed is above
  // 18446744073709551615, the largest unsigned 64-bit value, so it must be refused rather than
  // wrapped.
  const Case cases[] = {
      {{"--headless", "--bogus"}, "--bogus"},
      {{"--headless", "--frames", "zero"}, "--frames"},
      {{"--headless", "--window", "big"}, "--window"},
      {{"--headless", "--now", "yesterday"}, "--now"},
      {{"--headless", "--script", "/no/such/script.json"}, "--script"},
      {{"--headless", "--seed", "-1"}, "--seed"},
      {{"--headless", "--seed", "99999999999999999999"}, "--seed"},
      {{"--headless", "--now", "2300-01-01T00:00:00"}, "2199-12-31"},
      {{"--headless", "--now", "1600-01-01"}, "1970-01-02"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mentions);
    GameLaunch game;
    std::vector<std::string> args = c.args;
    // Naming the launch's own directory makes the file check below look where this run would have
    // written.
    args.insert(args.end(), {"--data-dir", game.DataDir().string()});
    const GameRun run = game.RunArgs(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find(c.mentions), std::string::npos) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(game.DataDir() / "progress.sqlite3")) << "nothing may be written";
  }
}

TEST(CommandLine, AnEmptyDataDirIsABadValue) {
  GameLaunch game;
  // The empty string is an argument of its own, so the flag does have a value here, only an
  // unusable one.
  const GameRun run = game.RunArgs({"--headless", "--frames", "1", "--data-dir", ""});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.errors.find("--data-dir"), std::string::npos) << run.errors;
}

TEST(CommandLine, ATapOnAMissingObjectStopsTheGameWithExitTwoAndThePath) {
  GameLaunch game;
  const GameRun run = game.Script(R"({"frame": 3, "tap": "Canvas/NoSuchPanel/Button"})").Run(30, 1);
  EXPECT_EQ(run.exitCode, 2);
  // The reported frame includes the start screen: the script's frame 3 appears as 3 +
  // kStartScreenFrames. Using the constant keeps the test right if that length changes.
  const std::string frame = "frame " + std::to_string(3 + GameLaunch::kStartScreenFrames);
  EXPECT_NE(run.errors.find(frame), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("Canvas/NoSuchPanel/Button"), std::string::npos) << run.errors;
}

TEST(CommandLine, DataDirUnderARegularFileExitsOneAndNamesIt) {
  GameLaunch game;
  const std::filesystem::path file = game.Dir() / "not-a-directory";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // game starts.
  std::ofstream(file) << "progress lives elsewhere";
  // No directory can be created beneath a regular file, whatever the user's permissions. The flag
  // itself is well formed, hence exit code 1 and not the 2 of a bad value.
  const std::filesystem::path dataDir = file / "data";
  const GameRun run = game.RunArgs({"--headless", "--frames", "5", "--data-dir", dataDir.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find(dataDir.string()), std::string::npos) << run.errors;
  std::ifstream kept(file);
  std::string text;
  // If the file were gone or emptied, text would stay empty and the comparison would fail as well.
  std::getline(kept, text);
  EXPECT_EQ(text, "progress lives elsewhere");  // the file in the way is left alone
}

}  // namespace
}  // namespace upshot::e2e

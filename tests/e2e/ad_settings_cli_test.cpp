// The advert settings on the command line and in settings.json: a bad flag stops the game, a
// bad file is reported and the game plays on with the defaults.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace upshot::e2e {
namespace {

TEST(AdSettingsCli, BadAdvertFlagsExitTwoAndSayWhich) {
  for (const std::vector<std::string>& flag :
       {std::vector<std::string>{"--ads-fill", "1.5"}, {"--ads-fill", "most"}, {"--ads-latency", "-5"}}) {
    SCOPED_TRACE(flag[0] + " " + flag[1]);
    GameLaunch game;
    std::vector<std::string> args{"--headless", "--data-dir", game.DataDir().string()};
    args.insert(args.end(), flag.begin(), flag.end());
    const GameRun run = game.RunArgs(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find(flag[0]), std::string::npos) << run.errors;
  }
}

TEST(AdSettingsCli, ABrokenSettingsFileIsNamedOnceAndTheGameRuns) {
  GameLaunch game;
  std::filesystem::create_directories(game.DataDir());
  std::ofstream(game.DataDir() / "settings.json") << R"({"ads": {"fillRate": 0.5,)";
  const GameRun run = game.Run(30, 1, {"--ads-fill", "0", "--ads-latency", "10", "--ads-close-early"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const std::string file = (game.DataDir() / "settings.json").string();
  const size_t at = run.errors.find(file);
  ASSERT_NE(at, std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("not valid JSON", at), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find(file, at + 1), std::string::npos) << "one line: " << run.errors;
}

}  // namespace
}  // namespace upshot::e2e

// Screenshots a script takes on its way: one PNG per request at the frame it names, in a
// screen of the --window size, and the label audit of each in the state dump; a script that
// waits for a panel to show and then quits.

#include "scenes/ui/ui_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "e2e/game_run.h"

namespace upshot::e2e {
namespace {

/// The width and height a PNG's header gives (its IHDR chunk comes first); {0, 0} for no PNG.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
  unsigned char head[24] = {};
  std::ifstream(file, std::ios::binary).read(reinterpret_cast<char*>(head), sizeof head);
  if (head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return {0, 0};
  const auto be32 = [&](int at) {
    return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
  };
  return {be32(16), be32(20)};
}

TEST(ScriptedScreenshot, EachRequestWritesItsPictureAndTheDumpListsItsAudit) {
  GameLaunch game;
  const std::string start = (game.Dir() / "start.png").string(),
                    settings = (game.Dir() / "settings.png").string();
  game.Script(R"({"frame": 1, "screenshot": ")" + start + R"("},
                 {"frame": 2, "tap": ")" +
              std::string(ui_names::kSettingButton) + R"("},
                 {"frame": 60, "screenshot": ")" +
              settings + R"("})");
  // A 16:9 desktop window: the portrait canvas must still fit every label on screen.
  const GameRun run = game.Run(GameLaunch::kStartScreenFrames + 61, 1, {"--window", "1280x720"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(PngSize(start), (std::pair<int, int>{1280, 720}));
  EXPECT_EQ(PngSize(settings), (std::pair<int, int>{1280, 720}));
  ASSERT_TRUE(run.dump["labelProblems"].is_array());
  EXPECT_TRUE(run.dump["labelProblems"].empty()) << run.dump["labelProblems"].dump(1);
}

TEST(ScriptedScreenshot, AWaitHoldsTheScriptUntilThePanelShowsAndQuitEndsTheGameThere) {
  GameLaunch game;
  game.Store({{"FirstRunGuide", 1}});
  // Nobody plays: the magma takes the character, and the defeat's window pops in.
  game.Script(StartScript() + R"(, {"frame": 11, "waitFor": ")" + std::string(ui_names::kFailWin) + R"("},
                                  {"frame": 12, "quit": true})");
  const uint64_t limit = 5000;
  const GameRun run = game.Run(limit, 1);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(run.dump["panels"]["UIFailSettlePanel"].get<bool>());
  const uint64_t frame = run.dump["frame"].get<uint64_t>();
  EXPECT_GT(frame, GameLaunch::kStartScreenFrames + 60) << "the wait passed before the defeat";
  EXPECT_LT(frame, limit) << "the quit did not end the game";
}

TEST(ScriptedScreenshot, TheDumpListsTheLabelsShownAndTheDefeatSaysHowFarTheCharacterGot) {
  GameLaunch game;
  game.Store({{"FirstRunGuide", 1}});  // the guide's magma would wait for a shot that never comes
  // Pressed as a finger does, held a few frames: the play button and the first-jump hint.
  game.Script(R"({"frame": 5, "hold": ")" + std::string(ui_names::kPlayButton) + R"("},
                 {"frame": 20, "hold": ")" +
              std::string(ui_names::kFirstJump) + R"("},
                 {"frame": 30, "waitFor": ")" +
              std::string(ui_names::kFailWin) + R"("},
                 {"frame": 90, "quit": true})");
  const GameRun run = game.Run(5000, 1);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_TRUE(run.dump["labels"].is_array());
  std::map<std::string, std::string> shown;
  for (const nlohmann::json& l : run.dump["labels"])
    shown[l["path"].get<std::string>()] = l["text"].get<std::string>();
  const std::string win(ui_names::kFailWin);
  EXPECT_EQ(shown[win + "/Title/Text"], "Level 1 not cleared");
  const std::string climbed = shown[win + "/Climbed"];
  EXPECT_TRUE(climbed.starts_with("Climbed ") && climbed.ends_with("%")) << climbed;
  EXPECT_EQ(shown[win + "/Ribbon/Text"], "Defeated");
  EXPECT_EQ(shown.count(std::string(ui_names::kPlayButton) + "/Text"), 0u) << "the start screen is gone";
  EXPECT_TRUE(run.dump["labelProblems"].empty()) << run.dump["labelProblems"].dump(1);
}

}  // namespace
}  // namespace upshot::e2e

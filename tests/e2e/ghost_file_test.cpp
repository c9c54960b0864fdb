// A friend's ghost handed to the game with --ghost: raced on its level, refused with its reason
// (and the game played without it) when it is not one to race.

#include "run/ghost_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e/game_run.h"

namespace upshot::e2e {
namespace {

/// A ghost climbing straight up at x = 2, three units a second.
std::string StraightUp(int level, GhostTarget::Kind kind = GhostTarget::Kind::Level) {
  GhostRun run;
  run.target = {kind, level, /*daySeed=*/1};
  run.centiseconds = 1234;
  // Neighbouring positions lie 0.06 apart, so three units a second means 50 of them a second: the
  // 500 cover ten seconds. The 12.34 s result is set separately and does not come from the track.
  for (int i = 0; i < 500; ++i) run.positions.push_back({2, 0.06f * static_cast<float>(i)});
  return ghost_form::Encode(run);
}

std::filesystem::path Write(const GameLaunch& launch, const std::string& name, const std::string& bytes) {
  const std::filesystem::path file = launch.Dir() / name;
  // The temporary stream closes at the end of this statement, so the bytes are on disk before a
  // launch reads them.
  std::ofstream(file, std::ios::binary) << bytes;
  return file;
}

TEST(GhostFile, AFriendsGhostIsRacedOnItsLevel) {
  GameLaunch launch;
  launch.Script(StartScript());
  // The hint is tapped at frame 10 of 120, leaving about 110 frames, under two seconds at 60 a
  // second and well within the track.
  const GameRun run = launch.Run(120, 1, {"--ghost", Write(launch, "friend.ghost", StraightUp(1)).string()});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const nlohmann::json& ghost = run.dump["ghost"];
  ASSERT_TRUE(ghost["recording"].get<bool>()) << "the run is under way";
  EXPECT_TRUE(ghost["rival"]["shown"].get<bool>());
  EXPECT_EQ(ghost["rival"]["centiseconds"], 1234);
  EXPECT_FLOAT_EQ(ghost["rival"]["x"].get<float>(), 2);
  // The height is worked out from the dump's own elapsed time, so the exact frame the run began on
  // does not matter. The tolerance is a sixth of the gap between two positions.
  EXPECT_NEAR(ghost["rival"]["y"].get<float>(), 3 * ghost["elapsed"].get<float>(), 0.01f);
  EXPECT_FALSE(ghost["own"]["shown"].get<bool>()) << "no finish of their own yet";
  bool saysItsTime = false;
  for (const nlohmann::json& label : run.dump["labels"])
    saysItsTime |= label["text"].get<std::string>() == "Friend's ghost: 12.34 s";
  EXPECT_TRUE(saysItsTime) << "the friend's result beside the race, without a name";
}

TEST(GhostFile, AGhostNotToRaceIsRefusedAndTheGameGoesOn) {
  std::string cut = StraightUp(1);
  // Half the bytes keep the file's beginning, so this must be reported as damage, unlike the plain
  // text below.
  cut.resize(cut.size() / 2);
  const struct {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"level5.ghost", StraightUp(5), "raced level 5, and you are on level 1"},
      {"cut.ghost", cut, "damaged"},
      {"lastyear.ghost", StraightUp(0, GhostTarget::Kind::Daily), "another day's climb"},
      {"notes.txt", "remember the milk\n", "not a ghost file"},
  };
  for (const auto& c : cases) {
    // A fresh directory for each case keeps progress and dumps from carrying over.
    GameLaunch launch;
    launch.Script(StartScript());
    const GameRun run = launch.Run(80, 1, {"--ghost", Write(launch, c.name, c.bytes).string()});
    EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.errors;
    EXPECT_NE(run.errors.find("--ghost"), std::string::npos) << c.name << ": " << run.errors;
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << c.name << ": " << run.errors;
    EXPECT_TRUE(run.dump["isStart"].get<bool>()) << c.name << ": played without it";
    EXPECT_FALSE(run.dump["ghost"]["rival"]["shown"].get<bool>()) << c.name;
  }
}

}  // namespace
}  // namespace upshot::e2e

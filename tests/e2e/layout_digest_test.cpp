// --layout-digest: one seed lays out one level the same way on every build. The digests below
// are pinned; the browser build prints the same line for the same flags. A change of the level
// generator, of the order of its draws or of the random numbers themselves shows here. When such
// a change is meant, copy the printed lines' values into the table and say why in the commit.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "e2e/game_run.h"

namespace upshot::e2e {
namespace {

/// The binary's stdout for these arguments, and its exit code.
std::pair<std::string, int> Output(const std::string& args) {
  const std::string command = std::string("'") + UPSHOT_BINARY + "' " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {"", -1};
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
  const int status = pclose(pipe);
  return {text, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(LayoutDigest, PinnedLevelsLayOutAsCommitted) {
  struct Case {
    int level;
    uint64_t seed;
    const char* line;
  };
  // Level 1 (the first five templates, two batches), 9 (nine templates, an enemy a batch), 11 (the
  // whole list, four batches), 48 (the forties' mix, 46 rows, one enemy a batch) and a boss
  // level's "Main" rows.
  const Case cases[] = {
      {1, 1, "layout-digest level=1 seed=1 objects=25 fnv1a=0125f8327b3f6d45\n"},
      {9, 4, "layout-digest level=9 seed=4 objects=47 fnv1a=88b357badb83dda8\n"},
      {11, 7, "layout-digest level=11 seed=7 objects=37 fnv1a=97d60392e5109671\n"},
      {48, 7, "layout-digest level=48 seed=7 objects=103 fnv1a=6985ff171e7ea04d\n"},
      {10, 18446744073709551615ull,
       "layout-digest level=10 seed=18446744073709551615 objects=39 fnv1a=100e69ef814711c8\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    GameLaunch game;
    const auto [text, code] =
        Output("--layout-digest " + std::to_string(c.level) + " --seed " + std::to_string(c.seed) +
               " --data-dir '" + game.DataDir().string() + "'");
    EXPECT_EQ(code, 0) << text;
    EXPECT_EQ(text, c.line);
    EXPECT_FALSE(std::filesystem::exists(game.DataDir())) << "the digest touches no player's progress";
  }
}

TEST(LayoutDigest, ALevelOutOfRangeOrNoSeedIsABadFlag) {
  struct Case {
    const char* args;
    const char* mentions;
  };
  const Case cases[] = {
      {"--layout-digest 0 --seed 1", "from 1 to 99999"},
      {"--layout-digest 100000 --seed 1", "from 1 to 99999"},
      {"--layout-digest one --seed 1", "--layout-digest"},
      {"--layout-digest 3", "--seed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const auto [text, code] = Output(c.args);
    EXPECT_EQ(code, 2);
    EXPECT_NE(text.find(c.mentions), std::string::npos) << text;
    EXPECT_EQ(text.find("layout-digest level="), std::string::npos) << "no digest after a bad flag";
  }
}

}  // namespace
}  // namespace upshot::e2e

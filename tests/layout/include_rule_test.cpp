// The folders of src/ are layers: each may include its own files, the engine layer and the
// folders below it, never one above. What happens below reaches the floors above through
// signals that the scene's flow connects (scenes/run_flow.h).

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bottom to top, as the README's "Layout" section lists them. Keep the two in step.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"platform", {}},
    {"foundation", {"platform"}},
    {"services", {"platform", "foundation"}},
    {"run", {"platform", "foundation", "services"}},
    {"level", {"platform", "foundation", "services", "run"}},
    {"screens", {"platform", "foundation", "services", "run", "level"}},
    {"progression", {"platform", "foundation", "services", "run", "level", "screens"}},
    {"scenes", {"platform", "foundation", "services", "run", "level", "screens", "progression"}},
    {"app", {"platform", "foundation", "services", "run", "level", "screens", "progression", "scenes"}},
};

// One line per include that breaks the rule: "run/player.cpp includes "screens/ui_mrg.h"".
std::vector<std::string> Violations(const fs::path& src) {
  static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<std::string> found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const fs::path rel = fs::relative(entry.path(), src);
    const std::string folder = rel.begin()->string();
    const auto rule = kMayInclude.find(folder);
    if (rule == kMayInclude.end()) {
      found.push_back(rel.string() + " lies in a folder the layer rule does not place");
      continue;
    }
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string target = m[1].str();
      const std::string to = target.substr(0, target.find('/'));
      if (to == folder || rule->second.count(to)) continue;
      std::string why =
          kMayInclude.count(to) ? " (" + to + "/ lies above " + folder + "/)" : " (names no folder of src/)";
      found.push_back(rel.string() + ":" + std::to_string(number) + " includes \"" + target + "\"" + why);
    }
  }
  return found;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

TEST(IncludeRule, EveryIncludeUnderSrcFollowsTheLayers) {
  const std::vector<std::string> found = Violations(UPSHOT_SOURCE_DIR);
  EXPECT_TRUE(found.empty()) << Joined(found);
}

TEST(IncludeRule, EveryFolderOfSrcIsPlaced) {
  for (const fs::directory_entry& entry : fs::directory_iterator(UPSHOT_SOURCE_DIR)) {
    if (!entry.is_directory()) continue;
    EXPECT_TRUE(kMayInclude.count(entry.path().filename().string())) << entry.path();
  }
}

TEST(IncludeRule, TheLayersHaveNoCycle) {
  for (const auto& [folder, below] : kMayInclude) {
    for (const std::string& other : below) {
      EXPECT_FALSE(kMayInclude.at(other).count(folder))
          << folder << " and " << other << " include each other";
    }
  }
}

// The checker itself, on a small tree: it must name the file, the line and the include.
TEST(IncludeRule, NamesFileLineAndIncludeOfEachBreak) {
  const fs::path root = fs::temp_directory_path() / ("include_rule_" + std::to_string(::getpid()));
  fs::remove_all(root);
  const auto write = [&](const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << text;
  };
  write("platform/core/a.h", "#pragma once\n#include \"platform/core/b.h\"\n#include <vector>\n");
  write("platform/core/b.cpp", "// ok\n  #  include \"run/game_manager.h\"\n");
  write("run/player.cpp", "#include \"foundation/pool.h\"\n#include \"screens/ui_mrg.h\"\n");
  write("screens/hud.cpp", "#include \"run/player.h\"\n#include \"level/coin.h\"\n#include \"hud.h\"\n");
  write("extra/x.cpp", "");

  std::vector<std::string> found = Violations(root);
  std::sort(found.begin(), found.end());
  const std::vector<std::string> expected = {
      "extra/x.cpp lies in a folder the layer rule does not place",
      "platform/core/b.cpp:2 includes \"run/game_manager.h\" (run/ lies above platform/)",
      "run/player.cpp:2 includes \"screens/ui_mrg.h\" (screens/ lies above run/)",
      "screens/hud.cpp:3 includes \"hud.h\" (names no folder of src/)",
  };
  EXPECT_EQ(found, expected);
  fs::remove_all(root);
}

}  // namespace

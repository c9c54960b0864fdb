// The folders of src/ are layers: each may include its own files, the engine layer and the
// folders below it, never one above. The engine layer's own folders are layers in the same way.
// What happens below reaches the floors above through signals that the scene's flow connects
// (scenes/run_flow.h); the engine's core reaches its physics through core/engine_physics.h.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// The folders of platform/, bottom to top, as the README's "Layout" section lists them. The
// engine's core steps the physics through core/engine_physics.h (implemented in physics/).
const std::map<std::string, std::set<std::string>> kPlatformMayInclude = {
    {"common", {}},
    {"input", {"common"}},
    {"system", {"common"}},
    {"core", {"common", "input", "system"}},
    {"physics", {"common", "input", "system", "core"}},
    {"audio", {"common", "input", "system", "core"}},
    {"render", {"common", "input", "system", "core"}},
    {"ui", {"common", "input", "system", "core", "render"}},
    {"ads", {"common", "input", "system", "core", "render"}},
    {"backend", {"common", "input", "system", "core", "physics", "audio", "render", "ui", "ads"}},
};

// The layer a path of src/ lies in: its first folder, or "platform/<folder>" inside platform/.
std::string LayerOf(const fs::path& rel) {
  auto part = rel.begin();
  const std::string top = part->string();
  if (top != "platform" || ++part == rel.end() || std::next(part) == rel.end()) return top;
  return top + "/" + part->string();
}

// Whether a file of layer `from` may include one of layer `to`, and otherwise why not.
bool MayInclude(const std::string& from, const std::string& to, std::string* why) {
  if (from == to) return true;
  const bool fromPlatform = from.rfind("platform/", 0) == 0, toPlatform = to.rfind("platform/", 0) == 0;
  if (fromPlatform && toPlatform) {
    const std::string a = from.substr(9), b = to.substr(9);
    const auto rule = kPlatformMayInclude.find(a);
    if (rule != kPlatformMayInclude.end() && rule->second.count(b)) return true;
    *why = kPlatformMayInclude.count(b) ? " (" + to + "/ lies above " + from + "/)"
                                        : " (names no folder of src/)";
    return false;
  }
  // Game folders see the engine layer as one.
  const std::string top = from.substr(0, from.find('/')), target = to.substr(0, to.find('/'));
  if (top == target && !fromPlatform) return true;
  if (kMayInclude.at(top).count(target)) return true;
  *why =
      kMayInclude.count(target) ? " (" + target + "/ lies above " + top + "/)" : " (names no folder of src/)";
  return false;
}

// One line per include that breaks the rule: "run/player.cpp includes "screens/ui_mrg.h"".
std::vector<std::string> Violations(const fs::path& src) {
  static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<std::string> found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const fs::path rel = fs::relative(entry.path(), src);
    const std::string layer = LayerOf(rel);
    const std::string top = layer.substr(0, layer.find('/'));
    if (!kMayInclude.count(top) ||
        (top == "platform" && (layer == top || !kPlatformMayInclude.count(layer.substr(9))))) {
      found.push_back(rel.string() + " lies in a folder the layer rule does not place");
      continue;
    }
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string target = m[1].str();
      std::string why;
      if (MayInclude(layer, LayerOf(fs::path(target)), &why)) continue;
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

TEST(IncludeRule, EveryFolderOfSrcAndOfPlatformIsPlaced) {
  for (const fs::directory_entry& entry : fs::directory_iterator(UPSHOT_SOURCE_DIR)) {
    if (!entry.is_directory()) continue;
    EXPECT_TRUE(kMayInclude.count(entry.path().filename().string())) << entry.path();
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(UPSHOT_SOURCE_DIR) / "platform")) {
    if (!entry.is_directory()) continue;
    EXPECT_TRUE(kPlatformMayInclude.count(entry.path().filename().string())) << entry.path();
  }
}

// Each layer may include only layers listed before it, so no two can ever include each other
// by any path: the tables are in order and each folder's list names only earlier folders.
TEST(IncludeRule, TheLayersAreInOrderAndHaveNoCycle) {
  const auto check = [](const std::map<std::string, std::set<std::string>>& table, const auto& order) {
    for (size_t i = 0; i < order.size(); ++i)
      for (const std::string& below : table.at(order[i])) {
        const auto at = std::find(order.begin(), order.end(), below);
        EXPECT_TRUE(at != order.end() && at < order.begin() + static_cast<long>(i))
            << order[i] << " may include " << below << ", which is not below it";
      }
  };
  check(kMayInclude, std::vector<std::string>{"platform", "foundation", "services", "run", "level", "screens",
                                              "progression", "scenes", "app"});
  check(kPlatformMayInclude, std::vector<std::string>{"common", "input", "system", "core", "physics", "audio",
                                                      "render", "ui", "ads", "backend"});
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
  write("platform/core/c.cpp", "#include \"platform/common/log.h\"\n#include \"platform/render/camera.h\"\n");
  write("platform/render/d.cpp",
        "#include \"platform/core/engine.h\"\n#include \"platform/ui/ui_label.h\"\n");
  write("platform/extra/e.cpp", "");
  write("run/f.cpp", "#include \"platform/ui/ui_label.h\"\n");
  write("run/player.cpp", "#include \"foundation/pool.h\"\n#include \"screens/ui_mrg.h\"\n");
  write("screens/hud.cpp", "#include \"run/player.h\"\n#include \"level/coin.h\"\n#include \"hud.h\"\n");
  write("extra/x.cpp", "");

  std::vector<std::string> found = Violations(root);
  std::sort(found.begin(), found.end());
  const std::vector<std::string> expected = {
      "extra/x.cpp lies in a folder the layer rule does not place",
      "platform/core/b.cpp:2 includes \"run/game_manager.h\" (run/ lies above platform/)",
      "platform/core/c.cpp:2 includes \"platform/render/camera.h\" (platform/render/ lies above "
      "platform/core/)",
      "platform/extra/e.cpp lies in a folder the layer rule does not place",
      "platform/render/d.cpp:2 includes \"platform/ui/ui_label.h\" (platform/ui/ lies above "
      "platform/render/)",
      "run/player.cpp:2 includes \"screens/ui_mrg.h\" (screens/ lies above run/)",
      "screens/hud.cpp:3 includes \"hud.h\" (names no folder of src/)",
  };
  EXPECT_EQ(found, expected);
  fs::remove_all(root);
}

}  // namespace

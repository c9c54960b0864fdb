// Every registered scene, built by its real builder: nothing it promises is left unwired, and
// nothing has to stand in for a manager it forgot.

#include "foundation/singleton.h"
#include "platform/audio/audio_device.h"
#include "platform/common/log.h"
#include "platform/core/engine.h"
#include "platform/render/follow_camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/system/clocks.h"
#include "platform/system/culture.h"
#include "platform/system/key_value_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "run/game_manager.h"
#include "run/magma.h"
#include "run/player.h"
#include "scenes/run_flow.h"
#include "scenes/scene_game.h"
#include "scenes/scene_registry.h"
#include "scenes/ui/ui_layout.h"
#include "scenes/ui/ui_names.h"
#include "screens/ui_begin_panel.h"
#include "screens/ui_main_panel.h"
#include "screens/ui_mrg.h"
#include "screens/ui_open_box_panel.h"
#include "screens/ui_pause_panel.h"
#include "screens/ui_setting_panel.h"
#include "services/ad_btn_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace upshot {
namespace {

/// The wires a scene promises: the GameManager's references and the registry's slots by name.
using Promise = std::pair<std::string, bool (*)(const GameManager&)>;

/// The registry the scene's flow (on the game manager's object) shows panels from.
const UIMrg* Registry(const GameManager& g) {
  // Both steps can come back null: the manager's object may carry no RunFlow, and a RunFlow may
  // have no registry set. The promises below therefore test the result before calling Get on it,
  // so a missing wire shows up as a named failure instead of a crash.
  const RunFlow* flow = g.Owner().GetComponent<RunFlow>();
  return flow ? flow->registry.Get() : nullptr;
}

/// What every playing scene wires, followed by `own`.
std::vector<Promise> PlayingScene(std::vector<Promise> own) {
  // Each entry pairs a label for the failure message with a check that returns false when the wire
  // is missing. The lambdas capture nothing, which is what lets them convert to the plain function
  // pointer in Promise; one that captured a local would not compile here.
  std::vector<Promise> all = {
      {"flow's game",
       [](const GameManager& g) {
         // Being set is not enough for this wire: the flow has to point back at the very manager
         // whose object it sits on, so a reference to some other GameManager fails as well.
         const RunFlow* flow = g.Owner().GetComponent<RunFlow>();
         return flow && flow->game.Get() == &g;
       }},
      {"flow's registry", [](const GameManager& g) { return Registry(g) != nullptr; }},
      {"pauseBtn", [](const GameManager& g) { return bool(g.pauseBtn); }},
      {"followCamera", [](const GameManager& g) { return bool(g.followCamera); }},
      {"player", [](const GameManager& g) { return bool(g.player); }},
      {"canvasRect", [](const GameManager& g) { return bool(g.canvasRect); }},
      {"registry uIMainPanel",
       [](const GameManager& g) { return Registry(g) && Registry(g)->Get<UIMainPanel>(); }},
      {"registry uISettingPanel",
       [](const GameManager& g) { return Registry(g) && Registry(g)->Get<UISettingPanel>(); }},
      {"registry uIPausePanel",
       [](const GameManager& g) { return Registry(g) && Registry(g)->Get<UIPausePanel>(); }}};
  all.insert(all.end(), own.begin(), own.end());
  return all;
}

// Scene names map to their wires. The transparent comparator std::less<> lets find take a name
// that is not a std::string without building one. An empty list is an entry too: it says the scene
// is known and promises no GameManager, which differs from a scene that is absent here.
const std::map<std::string, std::vector<Promise>, std::less<>>& Promises() {
  static const std::map<std::string, std::vector<Promise>, std::less<>> promises = {
      {"Main", PlayingScene({
                   {"startBtn", [](const GameManager& g) { return bool(g.startBtn); }},
                   {"settingBtn", [](const GameManager& g) { return bool(g.settingBtn); }},
                   {"frame", [](const GameManager& g) { return bool(g.frame); }},
                   {"magma", [](const GameManager& g) { return bool(g.magma); }},
                   {"registry uIBeginPanel",
                    [](const GameManager& g) { return Registry(g) && Registry(g)->Get<UIBeginPanel>(); }},
               })},
      {"Boss", PlayingScene({
                   {"registry uIOpenBoxPanel",
                    [](const GameManager& g) { return Registry(g) && Registry(g)->Get<UIOpenBoxPanel>(); }},
               })},
      {"Loading", {}},
      {"WindowTest", {}},
  };
  return promises;
}

// Matches by substring, so whatever else a log line says around kBareSingletonText does not
// matter. EXPECT lets the loop go on, and a single run thus names every offending line along with
// the load it came from.
void ExpectNoBareSingleton(const std::vector<Log::Line>& lines, std::string_view when) {
  for (const Log::Line& line : lines)
    EXPECT_EQ(line.text.find(kBareSingletonText), std::string::npos) << when << ": " << line.text;
}

// Walks the registry itself rather than a list of its own, so a newly registered scene is tested
// without a change here, beyond its entry in Promises. ASSERT_NE leaves the whole test at the
// first scene without one.
TEST(SceneBuild, EveryRegisteredSceneKeepsItsPromisesTwice) {
  for (const SceneEntry& entry : GameScenes()) {
    SCOPED_TRACE(std::string(entry.name));
    Game game;
    const auto promised = Promises().find(entry.name);
    ASSERT_NE(promised, Promises().end()) << "a new scene lists its promises in this test";
    // The second load runs on the same engine and store, so anything the first load left behind
    // meets the builder again. Wires and log are checked after each load.
    for (int load = 0; load < 2; ++load) {
      // Capture has to begin before LoadScene, or lines logged while the scene is being built
      // would be missed.
      Log::BeginCapture();
      game.engine.LoadScene(entry.name);
      game.Frames(kStartScreenFrames);
      // Scenes without a play button skip the clicks and are judged on their loading and idle
      // frames alone.
      const bool running = game.engine.ActiveScene()->Find(ui_names::kPlayButton) != nullptr;
      if (running) {
        // Play, dismiss the hint and climb a little: the managers the run reaches are all there.
        game.Click(ui_names::kPlayButton);
        game.Frames(5);
        game.Click(ui_names::kFirstJump);
        game.Frames(60);
      }
      // This stands ahead of the continue below for two reasons: scenes with no promises still get
      // their log checked, and each BeginCapture is matched by an EndCapture before the next load
      // begins.
      ExpectNoBareSingleton(Log::EndCapture(), "load " + std::to_string(load + 1));
      GameManager* gm = game.engine.FindComponent<GameManager>();
      if (promised->second.empty()) continue;
      ASSERT_NE(gm, nullptr);
      for (const auto& [name, wired] : promised->second) EXPECT_TRUE(wired(*gm)) << name << " is not wired";
    }
  }
}

// A settlement's advert button that the scene's advert buttons do not hold would stay clickable
// with no advert to show, and never show its wait.
TEST(SceneBuild, BothScenesHoldEverySettlementsAdvertButtonTwice) {
  // Runs per scene with a fresh Game, then loads twice in it, so a list that kept entries from the
  // first load would show up in the second.
  for (const char* scene : {"Main", "Boss"}) {
    SCOPED_TRACE(scene);
    Game game;
    for (int load = 0; load < 2; ++load) {
      game.engine.LoadScene(scene);
      game.Frames(2);
      const AdBtnManager* buttons = game.engine.FindComponent<AdBtnManager>();
      ASSERT_NE(buttons, nullptr);
      for (std::string_view path : {ui_names::kSuccessDoubleButton, ui_names::kFailReviveButton}) {
        const SceneObject* object = game.engine.ActiveScene()->Find(path);
        ASSERT_NE(object, nullptr) << path;
        const UiButton* button = object->GetComponent<UiButton>();
        int held = 0;
        // The comparison adds 0 or 1, so held counts how often this exact button is listed. One is
        // required: 0 means the button was left out, 2 that it was entered twice.
        for (const Ref<UiButton>& ref : buttons->BtnList) held += ref.Get() == button;
        EXPECT_EQ(held, 1) << path;
        EXPECT_NE(object->FindChild("FailWait"), nullptr) << path;
      }
    }
  }
}

// The skin number is stored before the first load, since the scene picks the look while it opens.
// Nothing is clicked, so the ball is seen as it waits, three frames in.
TEST(SceneBuild, TheWaitingBallWearsTheChosenSkinFromTheFirstFramesOfBothScenes) {
  for (const char* scene : {"Main", "Boss"}) {
    SCOPED_TRACE(scene);
    Game game;
    game.store.SetInt("NowSkin", 2);
    for (int load = 0; load < 2; ++load) {
      game.engine.LoadScene(scene);
      game.Frames(3);
      const Player* player = game.engine.FindComponent<GameManager>()->player.Get();
      ASSERT_NE(player, nullptr);
      const SpriteRenderer* look = player->Owner().GetComponent<SpriteRenderer>();
      ASSERT_NE(look, nullptr);
      // rfind with position 0 can match only at the start of the name, which makes this a prefix
      // test. With skin 2 stored, any picture of that skin passes, whichever pose the ball is in.
      EXPECT_EQ(look->sprite.Name().rfind("player_2_", 0), 0u) << look->sprite.Name() << ", load " << load;
    }
  }
}

TEST(SceneBuild, PlayHidesTheStartScreenAndTheRunTakesTheLevelsMagmaPace) {
  // The pace quickens from level 4; the magma starts each scene at level 1's.
  struct Case {
    int level;
    float speed;
  };
  // Every case gets its own Game, so no stored level carries over. The speeds are not a steady
  // climb: level 9 has 2.45 while level 29 has 1.45, so the expected values cannot be derived from
  // one another.
  for (const Case c : {Case{1, 0.6f}, Case{5, 2.33f}, Case{9, 2.45f}, Case{29, 1.45f}}) {
    SCOPED_TRACE(c.level);
    Game game;
    game.store.SetInt("MapLevel", c.level);
    game.engine.LoadScene("Main");
    game.Frames(kStartScreenFrames);
    Scene& scene = *game.engine.ActiveScene();
    GameManager& gm = *game.engine.FindComponent<GameManager>();
    // Checked before Play, with the level already stored: at level 9 the magma still reads 0.6
    // here and 2.45 only once the run is on.
    EXPECT_FLOAT_EQ(gm.magma->verticalSpeed, 0.6f);
    game.Click(ui_names::kPlayButton);
    game.Frames(2);
    // The button is gone two frames after the click, while its panel is given the length of the
    // slide before it must be inactive. ActiveInHierarchy also counts hidden parents, so either
    // the button or something above it may be switched off.
    EXPECT_FALSE(scene.Find(ui_names::kPlayButton)->ActiveInHierarchy());
    game.Frames(60);  // the start screen slides out for a second
    EXPECT_FALSE(scene.Find(ui_names::kBeginPanel)->ActiveInHierarchy());
    EXPECT_TRUE(scene.Find(ui_names::kHud)->ActiveInHierarchy());
    // Dismissing the hint is what begins the run, so InRun and the level's pace are read after
    // this click and not after Play.
    game.Click(ui_names::kFirstJump);
    game.Frames(2);
    EXPECT_TRUE(GameManager::InRun());
    EXPECT_FLOAT_EQ(gm.magma->verticalSpeed, c.speed);
  }
}

// A slot lies at centre + (i - (count - 1) / 2) * step. For the row, slot 0 is 10 + (0 - 2) * 150
// = -290, and a fractional index falls between slots. The column has a negative step, so later
// slots go down: 70 + (0 - 1) * -150 = 220.
TEST(UiLayout, RowsAndGridsPlaceSlotsEvenlyAroundTheirCentre) {
  const ui_layout::Row row{{10, 0}, {150, 0}, 5};
  EXPECT_FLOAT_EQ(row.At(0).x, -290);
  EXPECT_FLOAT_EQ(row.At(2).x, 10);
  EXPECT_FLOAT_EQ(row.At(0.5f).x, -215);  // between the first two
  const ui_layout::Row column{{95, 70}, {0, -150}, 3};
  EXPECT_FLOAT_EQ(column.At(0).y, 220);
  EXPECT_FLOAT_EQ(column.At(2).y, -80);
  // A week of sign-in days as 4 + 3: the first cell top left, the fifth starting the second row.
  const ui_layout::Grid week{{0, 100}, {200, 300}, 4, 2};
  // Cells fill a row from left to right before the next begins. The row step is positive but is
  // taken off y, so rows run downwards: 100 + 0.5 * 300 = 250 for the first, 100 - 0.5 * 300 = -50
  // for the second.
  EXPECT_FLOAT_EQ(week.At(0).x, -300);
  EXPECT_FLOAT_EQ(week.At(0).y, 250);
  EXPECT_FLOAT_EQ(week.At(3).x, 300);
  EXPECT_FLOAT_EQ(week.At(4).x, -300);
  EXPECT_FLOAT_EQ(week.At(4).y, -50);
}

// UI objects are found by path, while an object itself carries just the last part. Leaf must agree
// with that part, including for the canvas at the root.
TEST(UiNames, TheLeafIsTheObjectsOwnName) {
  EXPECT_EQ(ui_names::Leaf(ui_names::kPlayButton), "PlayButton");
  EXPECT_EQ(ui_names::Leaf(ui_names::kCanvas), "Canvas");
}

}  // namespace
}  // namespace upshot

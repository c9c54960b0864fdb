#pragma once
// The real "Main" scene with a run under way, for the settlements: a level is won or lost the
// way the game ends a run, and the panels are driven through their buttons. "Boss" is a stand-in
// that counts its loads: empty, or (UseMainAsBoss) the "Main" scene under the boss scene's name,
// for what the settlements do differently there.

#include <gtest/gtest.h>

#include <string_view>

#include "level/coin_manager.h"
#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"
#include "run/game_manager.h"
#include "run/player.h"
#include "scenes/main_scene.h"
#include "scenes/scene_builder.h"
#include "scenes/scene_registry.h"
#include "scenes/ui/ui_names.h"
#include "screens/ui_fail_settle_panel.h"
#include "screens/ui_main_panel.h"
#include "screens/ui_mrg.h"
#include "screens/ui_success_settle_panel.h"
#include "test_services.h"

namespace upshot {

class SettleFixture : public ::testing::Test, protected TestServices {
 protected:
  SettleFixture() {
    GameManager::isStart = false;
    GameManager::mapLevel = 1;
    CoinManager::totalCoin = 0;
    RegisterScenes(engine);
    engine.RegisterScene("Boss", [this](Scene&) { ++bossLoads; });
  }
  ~SettleFixture() override { GameManager::isStart = false; }

  void UseMainAsBoss() {
    engine.RegisterScene("Boss", [this](Scene& scene) {
      ++bossLoads;
      SceneConfig config = MainSceneConfig();
      config.name = "Boss";
      BuildScene(scene, config);
    });
  }

  /// Loads "Main" at `level` and runs its first frame.
  void LoadMain(int level) {
    store.SetInt("MapLevel", level);
    engine.LoadScene("Main");
    Frame();
  }
  void Frame(float seconds = 1.0f / 60) {
    engine.Step(seconds);
    engine.GetInput().BeginFrame();
  }
  /// Frames until `seconds` of game time have passed.
  void Run(float seconds) {
    const float until = engine.Clock().Time() + seconds;
    while (engine.Clock().Time() + 1e-5f < until) Frame();
  }
  /// Taps the UI object at `path` as a finger would.
  void Tap(std::string_view path) {
    SceneObject* target = engine.ActiveScene()->Find(path);
    ASSERT_NE(target, nullptr) << path;
    const Vec2 centre = target->GetComponent<RectTransform>()->ScreenRect().Center();
    engine.GetInput().PointerDown(centre);
    engine.GetInput().PointerUp(centre);
    Frame();
  }
  /// Play and the first-jump hint: the run is under way.
  void StartAttempt() {
    Tap(ui_names::kPlayButton);
    Tap(ui_names::kFirstJump);
    Frame();
  }
  /// Wins the run under way with `coins` collected, as the finish line does, and runs until the
  /// victory settlement has popped in (its level number raised).
  void Win(int coins) {
    Game().collectedCoin = coins;
    Game().GameEnd();
    Run(0.55f + 1.5f + 0.55f);
  }
  /// The character dies in the run under way; runs until the defeat settlement's window is in.
  void Lose() {
    P().SetDeath();
    Run(0.55f);
  }
  bool Shown(std::string_view path) {
    SceneObject* o = engine.ActiveScene()->Find(path);
    return o && o->ActiveInHierarchy();
  }

  GameManager& Game() { return *engine.FindComponent<GameManager>(); }
  Player& P() { return *Game().player; }
  UIMrg& Mrg() { return *Game().uIMrg; }
  UIMainPanel& Hud() { return *Mrg().uIMainPanel; }
  UISuccessSettlePanel& Victory() { return *Mrg().uISuccessSettlePanel; }
  UIFailSettlePanel& Defeat() { return *Mrg().uIFailSettlePanel; }

  int bossLoads = 0;
  Engine engine{Wire()};
};

}  // namespace upshot

#pragma once
// The game's own "Main" scene, as the scene builder makes it, on a headless engine with an
// in-memory store: for faults that only show with the real layers, matrix and layout.

#include "foundation/pool_manager.h"
#include "platform/ads/simulated_ads_sdk.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/system/clocks.h"
#include "platform/system/culture.h"
#include "platform/system/key_value_store.h"
#include "platform/ui/rect_transform.h"
#include "run/game_manager.h"
#include "run/player.h"
#include "scenes/scene_registry.h"
#include "scenes/ui/ui_names.h"
#include "screens/ui_main_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace upshot {

class MainSceneRig : public ::testing::Test {
 protected:
  MainSceneRig() { RegisterScenes(engine); }
  ~MainSceneRig() override = default;

  /// Loads "Main" and runs frames through the loading screen until the play button shows.
  void LoadMain() {
    engine.LoadScene("Main");
    Frame();
    for (int i = 0; i < 600 && !PlayShown(); ++i) Frame();
    ASSERT_TRUE(PlayShown()) << "the start screen never showed its play button";
  }
  bool PlayShown() {
    SceneObject* play = engine.ActiveScene()->Find(ui_names::kPlayButton);
    return play && play->ActiveInHierarchy();
  }
  /// Gives the scene an ad network on the frames' time whose adverts run to their end by
  /// themselves, as in a headless run; `fillRate` of its loads succeed. Before LoadMain.
  void UseAdNetwork(double fillRate = 1) {
    adNetwork = std::make_unique<SimulatedAdsSdk>(
        SimulatedAdsConfig{.fillRate = fillRate, .overlay = {.closesBySelf = true}, .virtualTime = true});
    engine.GetServices().ads = adNetwork.get();
    engine.GetServices().overlay = adNetwork.get();
  }
  void Frame(float seconds = 1.0f / 60) {
    if (adNetwork) adNetwork->Frame(engine.GetInput(), seconds, engine.ScreenSize());
    engine.Step(seconds);
    engine.GetInput().BeginFrame();
  }
  void Frames(int n, float seconds = 1.0f / 60) {
    for (int i = 0; i < n; ++i) Frame(seconds);
  }
  /// Taps the UI object at `path` as a finger would (pressed and released within one frame).
  void Tap(const std::string& path) {
    SceneObject* target = engine.ActiveScene()->Find(path);
    ASSERT_NE(target, nullptr) << path;
    const Vec2 centre = target->GetComponent<RectTransform>()->ScreenRect().Center();
    engine.GetInput().PointerDown(centre);
    engine.GetInput().PointerUp(centre);
    Frame();
  }
  /// The play button, then the first-jump hint: the character has made its first jump.
  void StartAttempt() {
    Tap("Canvas/BeginPanel/PlayButton");
    Tap("Canvas/MainPanel/FirstJump");
    Frame();
  }
  GameManager& Game() { return *engine.FindComponent<GameManager>(); }
  Player& P() { return *Game().player; }
  UIMainPanel& Hud() { return *engine.FindComponent<UIMainPanel>(); }
  std::string LayerOf(const SceneObject& o) { return engine.Physics().LayerToName(o.Layer()); }

  std::unique_ptr<SimulatedAdsSdk> adNetwork;  ///< outlives the engine and its ad manager
  MemoryStore store;
  FakeClock deviceClock;
  FakeClock trustedClock;
  Culture culture{"en_US"};
  Engine engine{Services{
      .store = &store, .deviceClock = &deviceClock, .trustedClock = &trustedClock, .culture = &culture}};
};

}  // namespace upshot

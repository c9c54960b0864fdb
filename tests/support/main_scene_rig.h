#pragma once
// The game's own "Main" scene, as the scene builder makes it, on a headless engine with an
// in-memory store: for faults that only show with the real layers, matrix and layout.

#include "foundation/pool_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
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

#include "support/scene_driver.h"
#include "support/test_services.h"

namespace upshot {

class MainSceneRig : public ::testing::Test, protected TestServices, protected SceneDriver {
 protected:
  using SceneDriver::Run;  // not the test's own Run()

  MainSceneRig() : SceneDriver(engine) { UseGameScenes(); }

  /// Loads "Main" and runs frames through the loading screen until the play button shows.
  void LoadMain() { LoadToStartScreen("Main"); }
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

  Engine engine{Wire()};
};

}  // namespace upshot

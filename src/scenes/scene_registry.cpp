/*
 * Keeps the table that pairs scene names with their builder functions and registers each entry
 * with the engine, so a new scene needs a row here.
 */
#include "scenes/scene_registry.h"

#include "platform/core/engine.h"
#include "scenes/boss_scene.h"
#include "scenes/loading_scene.h"
#include "scenes/main_scene.h"
#include "scenes/window_test_scene.h"

#include <string>

namespace upshot {

std::span<const SceneEntry> GameScenes() {
  // Static, so the returned span stays valid after the call.
  static constexpr SceneEntry kScenes[] = {
      {"Main", BuildMainScene},
      {"Boss", BuildBossScene},
      {kLoadingScene, BuildLoadingScene},
      {"WindowTest", BuildWindowTestScene},
  };
  return kScenes;
}

void RegisterScenes(Engine& engine) {
  for (const SceneEntry& entry : GameScenes()) engine.RegisterScene(std::string(entry.name), entry.build);
}

}  // namespace upshot

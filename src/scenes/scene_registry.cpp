/*
 * Pairs each scene name with its builder in one static table, which registration walks in order to
 * hand every entry to the engine.
 */
#include "scenes/scene_registry.h"

#include <string>

#include "platform/core/engine.h"
#include "scenes/boss_scene.h"
#include "scenes/main_scene.h"
#include "scenes/window_test_scene.h"

namespace upshot {

std::span<const SceneEntry> GameScenes() {
  static constexpr SceneEntry kScenes[] = {
      {"Main", BuildMainScene},
      {"Boss", BuildBossScene},
      {"WindowTest", BuildWindowTestScene},
  };
  // The table is static, so the span outlives the call.
  return kScenes;
}

void RegisterScenes(Engine& engine) {
  for (const SceneEntry& entry : GameScenes()) engine.RegisterScene(std::string(entry.name), entry.build);
}

}  // namespace upshot

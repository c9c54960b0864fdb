#include "scenes/scene_registry.h"

#include "platform/core/engine.h"
#include "scenes/main_scene.h"
#include "scenes/window_test_scene.h"

namespace upshot {

void RegisterScenes(Engine& engine) {
  engine.RegisterScene("Main", BuildMainScene);
  RegisterWindowTestScene(engine);
}

}  // namespace upshot

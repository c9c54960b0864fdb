#pragma once
// The "Main" scene: the start screen and the ordinary levels.

namespace upshot {

class Scene;
struct SceneConfig;

/// What the "Main" scene adds to the shared build: the level's rows and lines, the walls,
/// ground and magma, and the start screen.
SceneConfig MainSceneConfig();
void BuildMainScene(Scene& scene);

}  // namespace upshot

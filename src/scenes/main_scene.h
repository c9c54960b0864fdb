#pragma once
// The "Main" scene: the start screen and the ordinary levels.

namespace upshot {

class Scene;

void BuildMainScene(Scene& scene);

}  // namespace upshot

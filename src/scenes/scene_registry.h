#pragma once
// Every scene the game can load by name.

namespace upshot {

class Engine;

void RegisterScenes(Engine& engine);

}  // namespace upshot

#pragma once
// Every scene the game can load by name.

#include <span>
#include <string_view>

namespace upshot {

class Engine;
class Scene;

struct SceneEntry {
  std::string_view name;
  void (*build)(Scene&);
};

/// The scenes, each with its builder.
std::span<const SceneEntry> GameScenes();
/// Registers every scene of GameScenes() on `engine`.
void RegisterScenes(Engine& engine);

}  // namespace upshot

#pragma once
// The "Boss" scene: one boss level (every tenth), on the shared scene builder.

namespace upshot {

class Scene;
struct SceneConfig;

/// What the boss level adds to the shared scene: its arena, the boss with its drops and traps,
/// the health bar, the intro, the off-screen arrow and the reward box.
SceneConfig BossSceneConfig();
void BuildBossScene(Scene& scene);

}  // namespace upshot

#pragma once
// The boss level's own overlay: the boss's health bar at the top of the screen, and the holder
// of the off-screen arrow and the intro. Built on the canvas after the HUD.

namespace upshot {

class SceneObject;
class UiSlider;
struct UiTheme;

/// The health bar, full; the boss drains it.
UiSlider& BuildBossBar(SceneObject& canvas, const UiTheme& theme);

}  // namespace upshot

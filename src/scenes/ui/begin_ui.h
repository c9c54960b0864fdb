#pragma once
// The start screen's builder. The smallest whole panel builder, and so the one to copy for a
// new panel: one builder per panel in this folder, names that other code reaches added to
// ui_names.h, looks taken from the UiTheme, and the panel registered in UIMrg by the scene's
// configuration (`panels` in main_scene.cpp; the shared builder registers the HUD).

namespace upshot {

class SceneObject;
class UIBeginPanel;
struct UiTheme;

/// Builds the start screen on `canvas` with its references filled (play, settings, the coin
/// counter) and returns it; the scene registers it.
UIBeginPanel& BuildBegin(SceneObject& canvas, const UiTheme& theme);

}  // namespace upshot

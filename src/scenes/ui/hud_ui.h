#pragma once
// The in-run HUD's builder.

namespace upshot {

class SceneObject;
class UIMainPanel;
struct UiTheme;

/// Builds the HUD on `canvas`, hidden until play, with its references filled, and returns it;
/// the scene registers it. Its pause button, buff timers and buff tips are found by their
/// paths in ui_names.h.
UIMainPanel& BuildHud(SceneObject& canvas, const UiTheme& theme);

}  // namespace upshot

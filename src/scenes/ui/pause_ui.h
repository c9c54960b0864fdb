#pragma once
// The pause panel's builder: a shade over the frozen run with a window to resume or to open the
// settings.

namespace upshot {

class SceneObject;
class UIPausePanel;
struct UiTheme;

/// Builds the pause panel on `canvas`, hidden; the scene gives it its settings panel.
UIPausePanel& BuildPause(SceneObject& canvas, const UiTheme& theme);

}  // namespace upshot

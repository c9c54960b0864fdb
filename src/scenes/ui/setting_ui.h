#pragma once
// The settings panel's builder: music, sound and vibration switches and the four language
// buttons, each language's name written in its own script.

namespace upshot {

class SceneObject;
class UISettingPanel;
struct UiTheme;

/// Builds the settings panel on `canvas`, hidden.
UISettingPanel& BuildSetting(SceneObject& canvas, const UiTheme& theme);

}  // namespace upshot

#pragma once
// The defeat settlement's builder: the chapter map up to the level lost, the revive, restart
// and home buttons.

namespace upshot {

class AdBtnManager;
class SceneObject;
class UIFailSettlePanel;
struct UiTheme;

/// Builds the defeat settlement on `canvas`, hidden, with its references filled and its revive
/// button among `adButtons`. The scene registers it.
UIFailSettlePanel& BuildFailSettle(SceneObject& canvas, const UiTheme& theme, AdBtnManager& adButtons);

}  // namespace upshot

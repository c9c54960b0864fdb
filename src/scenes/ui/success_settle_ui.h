#pragma once
// The victory settlement's builder: the box progress over the window, the chapter map with its
// numbered points, the run's coins and the double, next-level and home buttons.

namespace upshot {

class AdBtnManager;
class RectTransform;
class SceneObject;
class UISuccessSettlePanel;
struct UiTheme;

/// Builds the victory settlement on `canvas`, hidden, with its references filled; `coin` is the
/// coin counter it slides into view; its double button joins `adButtons`. The scene registers it.
UISuccessSettlePanel& BuildSuccessSettle(SceneObject& canvas, RectTransform* coin, const UiTheme& theme,
                                         AdBtnManager& adButtons);

}  // namespace upshot

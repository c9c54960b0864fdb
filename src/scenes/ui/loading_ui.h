#pragma once
// The loading screen's builder: a full-screen cover with the logo and the bar, over the start
// screen that it brings in when the bar is full.

namespace upshot {

class SceneObject;
class UIBeginPanel;
class UILoadingPanel;
struct UiTheme;

/// Builds the loading screen on `canvas`, shown, handing over to `begin`.
UILoadingPanel& BuildLoading(SceneObject& canvas, UIBeginPanel& begin, const UiTheme& theme);

}  // namespace upshot

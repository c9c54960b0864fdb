#pragma once
// The loading screen's builder: a full-screen cover with the logo and the bar, over the start
// screen that it brings in when the bar is full. The same look, without its workings, is the
// "Loading" scene the window first shows while "Main" loads.

namespace upshot {

class SceneObject;
class UIBeginPanel;
class UiLabel;
class UILoadingPanel;
class UiSlider;
struct UiTheme;

/// The loading screen's parts over its cover, as its panel drives them.
struct LoadingLook {
  SceneObject* logo = nullptr;
  UiSlider* slider = nullptr;
  UiLabel* percent = nullptr;  ///< "0%"
};

/// The loading screen's full-screen cover on `canvas` (named as ui_names::kLoadingPanel's
/// leaf), shown.
SceneObject& BuildLoadingCover(SceneObject& canvas, const UiTheme& theme);
/// The logo, the caption and the empty bar on `cover`.
LoadingLook BuildLoadingLook(SceneObject& cover, const UiTheme& theme);

/// Builds the loading screen on `canvas`, shown, handing over to `begin`.
UILoadingPanel& BuildLoading(SceneObject& canvas, UIBeginPanel& begin, const UiTheme& theme);

}  // namespace upshot

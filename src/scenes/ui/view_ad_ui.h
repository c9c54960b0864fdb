#pragma once
// The coins-for-advert offer's builder: a small popup with the watch and close buttons. The
// scene hands it to the coin manager and the start screen.

namespace upshot {

class AdBtnManager;
class SceneObject;
class UIViewAdPanel;
struct UiTheme;

/// Builds the offer, hidden, on `canvas` and returns it; its watch button joins `adButtons`.
UIViewAdPanel& BuildViewAd(SceneObject& canvas, const UiTheme& theme, AdBtnManager& adButtons);

}  // namespace upshot

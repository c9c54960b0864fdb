#pragma once
// The daily sign-in's builder: the window with the week of day cards and the box popup.

namespace upshot {

class SceneObject;
class UISignInPanel;
struct UiTheme;

/// Builds the sign-in panel, hidden, on `canvas` with the days of progression_tuning and
/// returns it; the start screen opens it.
UISignInPanel& BuildSignIn(SceneObject& canvas, const UiTheme& theme);

}  // namespace upshot

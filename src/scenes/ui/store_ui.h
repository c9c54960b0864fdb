#pragma once
// The skin store's builder: the window with its two tabs, the character preview and one card
// per item, with every item's price. The scene registers the store in UIMrg.

namespace upshot {

class SceneObject;
class UIStorePanel;
struct UiTheme;

/// Builds the skin store, hidden, on `canvas` and returns it.
UIStorePanel& BuildStore(SceneObject& canvas, const UiTheme& theme);

}  // namespace upshot

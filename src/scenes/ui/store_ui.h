#pragma once
// The skin store's builder: the window with its two tabs, the character preview and one card
// per item, with every item's price. The scene registers the store in UIMrg.

namespace upshot {

class AdBtnManager;
class SceneObject;
class UIStorePanel;
struct UiTheme;

/// Builds the skin store, hidden, on `canvas` and returns it; its advert buttons join
/// `adButtons`.
UIStorePanel& BuildStore(SceneObject& canvas, const UiTheme& theme, AdBtnManager& adButtons);

}  // namespace upshot

#pragma once
// The pieces both settlement builders are made of: the dimmed panel over the field, the window
// with its ribbon and level title, the chapter map's slots and the buttons.

#include "platform/common/math.h"
#include "platform/render/sprite.h"

#include <string>
#include <string_view>
#include <vector>

namespace upshot {

class AdBtnManager;
class SceneObject;
class UiButton;
class UiImage;
class UiLabel;
struct UiTheme;

namespace settle_ui {

/// Points on a chapter map: the nine ordinary levels of a chapter and its boss.
inline constexpr int kMapPoints = 9;

struct Window {
  SceneObject* root = nullptr;       ///< the panel's object, over the whole screen
  SceneObject* win = nullptr;        ///< the window that pops in and out
  UiLabel* title = nullptr;          ///< the level title
  SceneObject* mapCommon = nullptr;  ///< the chapter map; its slots are drawn, the points are not yet
  SceneObject* mapBoss = nullptr;    ///< the boss picture, hidden
  UiImage* bossLook = nullptr;       ///< the boss on that picture
};

/// The panel `name` on `canvas` with its window (`look`: "victory" or "defeat" picks the
/// window, the ribbon and the ribbon's text) and an empty chapter map. The panel starts hidden.
Window BuildWindow(SceneObject& canvas, std::string_view name, std::string_view look, const UiTheme& theme);

/// The bosses' idle looks by tier, for the boss level's picture.
std::vector<Sprite> BossLooks();

/// Hands the window's parts to the panel that drives it.
template <class Panel>
void Wire(Panel& panel, const Window& w) {
  panel.win = w.win;
  panel.mapLevelText = w.title;
  panel.mapCommon = w.mapCommon;
  panel.mapBoss = w.mapBoss;
  panel.bossLook = w.bossLook;
  panel.bossLookList = BossLooks();
}

/// Where point `index` (0 to 8) sits on the chapter map: two rows, the second coming back.
Vec2 MapPointAt(int index);
/// A map point's node on `map`, drawn with `sprite`, hidden.
SceneObject& MapPoint(SceneObject& map, int index, std::string_view sprite);

/// A wide button with a translated word on it, moved `textShift` off the middle (clear of the
/// glyph the button's picture carries at one end).
UiButton& WideButton(SceneObject& win, std::string_view name, std::string_view sprite, std::string key,
                     Vec2 at, float textShift, const UiTheme& theme);
/// A wide button that starts a rewarded advert, with the "FailWait" turning wait indicator the
/// ad manager shows on it while no advert is ready (hidden at first: the button takes taps
/// until the manager says otherwise), joined to the scene's `adButtons`.
UiButton& AdvertButton(SceneObject& win, std::string_view name, std::string_view sprite, std::string key,
                       Vec2 at, const UiTheme& theme, AdBtnManager& adButtons);
/// A round button with an icon drawn on its sprite.
UiButton& RoundButton(SceneObject& win, std::string_view name, std::string_view sprite, Vec2 at);

}  // namespace settle_ui
}  // namespace upshot

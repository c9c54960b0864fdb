#pragma once
// Layout helpers shared by the panel builders: evenly spaced slots along a line (the level
// strip, the buff timers, a row of tabs) or in a grid (store items, the week of sign-in days,
// a task list), and the small pieces several panels show.

#include <string>
#include <string_view>

#include "platform/common/math.h"
#include "scenes/scene_kit.h"
#include "scenes/ui/ui_theme.h"

namespace upshot {

class AdBtnManager;
class SceneObject;
class UiButton;
class UiLabel;

namespace ui_layout {

/// `count` slots `step` apart, centred on `centre`. At(i) is slot i; a fractional index falls
/// between slots (At(0.5) is midway between the first two, where a link between them goes).
struct Row {
  Vec2 centre;
  Vec2 step;
  int count = 1;
  Vec2 At(float index) const;
};

/// `columns` x `rows` cells of `cell` size centred on `centre`, filled row by row from the top
/// left. At(i) is the centre of cell i.
struct Grid {
  Vec2 centre;
  Vec2 cell;
  int columns = 1;
  int rows = 1;
  Vec2 At(int index) const;
};

/// A label in `style` on `node`.
UiLabel& Styled(SceneObject& node, std::string text, const TextStyle& style);
/// A label in `style` bound to a translation key.
UiLabel& LocalizedStyled(SceneObject& node, std::string key, const TextStyle& style);

/// An icon with a number to its right (coins, bullets, health). `at` places the group's left
/// end, so the icon never slips off the screen's edge.
UiLabel& Counter(SceneObject& parent, std::string name, Vec2 anchor, Vec2 at, std::string_view icon,
                 const UiTheme& theme);

/// A window panel's frame on `canvas`: a full-screen shade named `panelName` that takes the
/// taps (nothing under an open window is pressed), and in its middle the window, at scale zero
/// so that it pops in, with its title `titleFromTop` below the window's top edge (its header
/// band). Returns the window; its parent is the panel.
SceneObject& WindowFrame(SceneObject& canvas, std::string panelName, std::string windowName, std::string_view sprite,
                         Vec2 size, std::string titleKey, const UiTheme& theme, float titleFromTop = 130);
/// The round close button at the top right of a window.
UiButton& CloseButton(SceneObject& win, std::string name);

/// A button that starts a rewarded advert, with its turning "FailWait" over the advert glyph at
/// `glyph` (from the button's centre), joined to the scene's `adButtons`, which keep it
/// clickable only while an advert is ready.
UiButton& AdvertButton(SceneObject& node, std::string_view sprite, Vec2 glyph, AdBtnManager& adButtons);
/// Makes `button` an advert button as AdvertButton does: a hidden "FailWait" child at `wait`
/// and a place among `adButtons`.
UiButton& JoinAdverts(UiButton& button, const kit::Place& wait, AdBtnManager& adButtons);

}  // namespace ui_layout
}  // namespace upshot

/*
 * Builds the defeat settlement on top of the shared settlement window: that builder makes the
 * frame and the map, Wire connects the common parts to the panel, and the code here adds the map's
 * points, two lines of text and the three buttons. The listeners hold the panel by plain reference
 * and call it directly, so the panel has to live as long as its buttons.
 */
#include "scenes/ui/fail_settle_ui.h"

#include "platform/core/scene_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "scenes/scene_kit.h"
#include "scenes/ui/settle_window_ui.h"
#include "scenes/ui/ui_layout.h"
#include "scenes/ui/ui_names.h"
#include "scenes/ui/ui_theme.h"
#include "screens/ui_fail_settle_panel.h"

#include <string>

namespace upshot {
namespace {

namespace names = ui_names;
constexpr Vec2 kCentre{0.5f, 0.5f};

// Gives the last name of a path as a string of its own. A node found by its path must carry
// exactly this name.
std::string LeafOf(std::string_view path) { return std::string(names::Leaf(path)); }

}  // namespace

UIFailSettlePanel& BuildFailSettle(SceneObject& canvas, const UiTheme& theme, AdBtnManager& adButtons) {
  const settle_ui::Window w =
      settle_ui::BuildWindow(canvas, LeafOf(names::kFailSettlePanel), "defeat", theme);
  auto& panel = w.root->AddComponent<UIFailSettlePanel>();
  settle_ui::Wire(panel, w);
  // Each point below is built with the first of these pictures, so a map not yet updated shows no
  // lost point.
  panel.mapIconList = {Sprite::Named("map_point_passed"), Sprite::Named("map_point_lost")};
  for (int i = 0; i < settle_ui::kMapPoints; ++i)
    panel.mapPointList.push_back(
        settle_ui::MapPoint(*w.mapCommon, i, "map_point_passed").GetComponent<UiImage>());

  // The revive is centred at -230; restart and home share the row below it, 120 to either side of
  // the centre.
  SceneObject& win = *w.win;
  // Between the chapter map and the revive hint: how far the character got.
  panel.climbedText =
      &ui_layout::Styled(kit::UiNode(win, "Climbed", {kCentre, {0, -25}, {760, 64}}), "", theme.hint);
  ui_layout::LocalizedStyled(kit::UiNode(win, "ReviveHint", {kCentre, {0, -105}, {760, 80}}),
                             "defeat.revive_hint", theme.hint);
  settle_ui::AdvertButton(win, LeafOf(names::kFailReviveButton), "settle_btn_revive", "defeat.revive",
                          {0, -230}, theme, adButtons)
      .AddClickListener([&panel] { panel.ViewAd(); });
  settle_ui::RoundButton(win, LeafOf(names::kFailRestartButton), "settle_btn_restart", {120, -390})
      .AddClickListener([&panel] { panel.Restart(); });
  // Back goes home, never to the revive's advert nor to a fresh attempt.
  UiButton& home =
      settle_ui::RoundButton(win, LeafOf(names::kFailHomeButton), "settle_btn_home", {-120, -390});
  home.isBack = true;
  home.AddClickListener([&panel] { panel.BackHome(); });
  return panel;
}

}  // namespace upshot

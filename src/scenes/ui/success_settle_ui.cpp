/*
 * Creates the objects of the victory settlement and leaves pointers to them in a
 * UISuccessSettlePanel, which the settlement's own buttons call back into. BuildSuccessSettle gets
 * the common window from settle_ui and attaches the panel to its root; three helpers then hang
 * their parts on the root, the map and the window in turn. The panel has to exist before the
 * helpers run, since they write its fields and capture it in listeners.
 */
#include "scenes/ui/success_settle_ui.h"

#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_slider.h"
#include "run/ghost_share.h"
#include "scenes/scene_kit.h"
#include "scenes/ui/settle_window_ui.h"
#include "scenes/ui/ui_layout.h"
#include "scenes/ui/ui_names.h"
#include "scenes/ui/ui_theme.h"
#include "screens/point.h"
#include "screens/ui_success_settle_panel.h"

#include <string>

namespace upshot {
namespace {

namespace names = ui_names;
constexpr Vec2 kCentre{0.5f, 0.5f};

// Turns "Canvas/SuccessSettlePanel/Win/NextButton" into "NextButton". The full path matches the
// object only if it is also built under the parent that the path names.
std::string LeafOf(std::string_view path) { return std::string(names::Leaf(path)); }

void BuildBoxProgress(SceneObject& root, UISuccessSettlePanel& panel, const UiTheme& theme) {
  SceneObject& box = kit::UiNode(root, "BoxPanel", {kCentre, {0, 160}, {760, 300}});
  ui_layout::LocalizedStyled(kit::UiNode(box, "Caption", {kCentre, {0, 90}, {700, 80}}),
                             "victory.box_progress", theme.counter);
  // The bar runs from -350 to 290 about the box's centre and the icon below from 236 to 364, so
  // the icon overlaps the bar's last 54 units.
  SceneObject& bar = kit::UiNode(box, "Bar", {kCentre, {-30, -20}, {640, 64}});
  panel.slider = &kit::Gauge(bar, "map_box_bar", "map_box_bar_fill", theme.gold);
  kit::Picture(kit::UiNode(box, "Box", {kCentre, {300, -10}, {128, 128}}), "map_box_icon");
  panel.progressText =
      &ui_layout::Styled(kit::UiNode(box, "Percent", {kCentre, {0, -100}, {300, 80}}), "0%", theme.counter);
  box.SetActive(false);
  panel.boxPanel = &box;
}

void BuildPoints(SceneObject& map, UISuccessSettlePanel& panel, const UiTheme& theme) {
  for (int i = 0; i < settle_ui::kMapPoints; ++i) {
    SceneObject& node = settle_ui::MapPoint(map, i, "map_point_passed");
    auto& point = node.AddComponent<Point>();
    point.levelText =
        &ui_layout::Styled(kit::UiNode(node, "Number", {kCentre, {0, 2}, {96, 76}}), "", theme.badge);
    // Pushed in slot order, so mapPointList[i] is the point that MapPoint built for i.
    panel.mapPointList.push_back(&point);
  }
}

void BuildButtons(SceneObject& win, UISuccessSettlePanel& panel, const UiTheme& theme,
                  AdBtnManager& adButtons) {
  SceneObject& plate = kit::UiNode(win, "Collected", {kCentre, {0, -80}, {460, 120}});
  kit::Picture(plate, "settle_coin_plate");
  // Shifted 50 to the right: the text spans -100 to 200 on a plate of -230 to 230, which keeps the
  // plate's left 130 units free of digits.
  UiLabel& coins =
      ui_layout::Styled(kit::UiNode(plate, "Text", {kCentre, {50, 0}, {300, 90}}), "0", theme.counter);
  panel.collectedText = &coins;

  UiButton& twice = settle_ui::AdvertButton(win, LeafOf(names::kSuccessDoubleButton), "settle_btn_double",
                                            "victory.double", {0, -230}, theme, adButtons);
  // Capturing the reference parameter binds to the component itself, so it stays usable after this
  // function returns, but the panel must live as long as the button can be clicked.
  twice.AddClickListener([&panel] { panel.ViewAd(); });
  panel.doubleBtn = &twice.Owner();
  settle_ui::WideButton(win, LeafOf(names::kSuccessNextButton), "settle_btn_next", "victory.next", {70, -380},
                        -25, theme)
      .AddClickListener([&panel] { panel.NextLevel(); });
  // Back leaves for home: the run's coins are banked already, and the way home shows them.
  UiButton& home =
      settle_ui::RoundButton(win, LeafOf(names::kSuccessHomeButton), "settle_btn_home", {-250, -380});
  home.isBack = true;
  home.AddClickListener([&panel] { panel.BackHome(); });
  // Ghosts: under the window, the won level's best run as a file or a link.
  settle_ui::WideButton(win, LeafOf(names::kSuccessShareGhost), "ui_button", "victory.share_ghost", {0, -650},
                        0, theme)
      .AddClickListener([] { GhostShare::ShareWonLevel(); });
}

}  // namespace

UISuccessSettlePanel& BuildSuccessSettle(SceneObject& canvas, RectTransform* coin, const UiTheme& theme,
                                         AdBtnManager& adButtons) {
  const settle_ui::Window w =
      settle_ui::BuildWindow(canvas, LeafOf(names::kSuccessSettlePanel), "victory", theme);
  auto& panel = w.root->AddComponent<UISuccessSettlePanel>();
  settle_ui::Wire(panel, w);
  panel.coin = coin;
  BuildBoxProgress(*w.root, panel, theme);
  BuildPoints(*w.mapCommon, panel, theme);
  BuildButtons(*w.win, panel, theme, adButtons);
  return panel;
}

}  // namespace upshot

#include "scenes/ui/begin_ui.h"

#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "scenes/scene_kit.h"
#include "scenes/ui/ui_layout.h"
#include "scenes/ui/ui_names.h"
#include "screens/ui_begin_panel.h"

#include <string>

namespace upshot {
namespace {

namespace names = ui_names;

constexpr Vec2 kLeftSide{0, 0.5f}, kRightSide{1, 0.5f};
constexpr float kSideButton = 150;                  ///< the round buttons down the screen's sides
constexpr float kSideInset = 112;                   ///< their centres' distance from the edge
constexpr float kUpperRow = 170, kLowerRow = -110;  ///< their heights from the middle

SceneObject& Node(SceneObject& parent, std::string_view path, const kit::Place& place) {
  return kit::UiNode(parent, std::string(names::Leaf(path)), place);
}

/// A round button with a glyph and its name under it, at its slid-out place; the panel slides
/// it in.
RectTransform& SideButton(SceneObject& root, std::string_view path, Vec2 side, float y, float outX,
                          std::string_view icon, std::string key, const UiTheme& theme) {
  SceneObject& node = Node(root, path, {side, {outX, y}, {kSideButton, kSideButton}});
  kit::Button(node, "ui_button_round");
  kit::Picture(kit::UiNode(node, "Icon", {{0.5f, 0.5f}, {}, {96, 96}}), icon);
  // As wide as the button's place at the edge allows; a long name takes a second line.
  SceneObject& caption =
      kit::UiNode(node, "Text", {{0.5f, 0}, {0, -8}, {2 * kSideInset - 10, 96}, {0.5f, 1}});
  ui_layout::LocalizedStyled(caption, std::move(key), theme.caption).wrap = true;
  return *node.GetComponent<RectTransform>();
}

/// The coin plate with its count, and beside it the button that offers coins for an advert.
RectTransform& CoinPlate(SceneObject& root, const UIBeginPanel::Tuning& at, const UiTheme& theme) {
  // Wide enough for the longest count the counter writes, "1000.0K" (999,999 coins).
  SceneObject& plate = Node(root, names::kBeginCoin, {{0, 1}, {30, at.coin.out}, {400, 100}, {0, 0.5f}});
  kit::Picture(plate, "start_coin_plate");
  SceneObject& text = kit::UiNode(plate, "Text", {{0, 0.5f}, {110, 0}, {270, 90}, {0, 0.5f}});
  ui_layout::Styled(text, "", theme.counter).align = UiLabel::Align::Left;
  SceneObject& offer = Node(plate, names::kCoinOfferButton, {{1, 0.5f}, {70, 0}, {100, 100}});
  kit::Button(offer, "ui_button_round");
  kit::Picture(kit::UiNode(offer, "Icon", {{0.5f, 0.5f}, {}, {72, 72}}), "start_icon_offer");
  return *plate.GetComponent<RectTransform>();
}

}  // namespace

UIBeginPanel& BuildBegin(SceneObject& canvas, const UiTheme& theme) {
  SceneObject& root = kit::UiFill(canvas, std::string(names::Leaf(names::kBeginPanel)));
  auto& panel = root.AddComponent<UIBeginPanel>();
  // The top corners' parts hang from the screen's top edge: in below it, out above it.
  panel.tuning.setting = {-110, 160};
  panel.tuning.coin = {-100, 160};
  panel.tuning.store.in = panel.tuning.upgradeBtn.in = kSideInset;
  panel.tuning.sign.in = panel.tuning.task.in = -kSideInset;
  const UIBeginPanel::Tuning& at = panel.tuning;

  // The backdrop holds the hint; it leaves upwards, the last part to go.
  SceneObject& bg = kit::UiFill(root, "Backdrop");
  panel.bg = bg.GetComponent<RectTransform>();
  kit::Picture(kit::UiNode(bg, "HintPlate", {{0.5f, 0.55f}, {}, {1000, 130}}), "hud_plate");
  SceneObject& hint = kit::UiNode(bg, "Hint", {{0.5f, 0.55f}, {}, {960, 90}});
  ui_layout::LocalizedStyled(hint, "hud.aim_hint", theme.hint).wrap = true;

  SceneObject& logo = Node(root, names::kBeginLogo, {{0.5f, 0.75f}, {}, {800, 360}});
  kit::Picture(logo, "load_logo").preserveAspect = true;
  panel.logo = &logo;

  SceneObject& play = Node(root, names::kPlayButton, {{0.5f, 0.3f}, {}, {560, 210}});
  kit::Button(play, "ui_button", "ui_button_pressed");
  kit::Picture(kit::UiNode(play, "Icon", {{0, 0.5f}, {110, 8}, {96, 96}}), "icon_play");
  SceneObject& playText = kit::UiNode(play, "Text", {{0.5f, 0.5f}, {50, 8}, {340, 120}});
  ui_layout::LocalizedStyled(playText, "start.play", theme.bigButton);
  play.SetActive(false);  // shown once the other parts have slid in
  panel.start = &play;

  SceneObject& settings = Node(root, names::kSettingButton, {{1, 1}, {-100, at.setting.out}, {130, 130}});
  kit::Button(settings, "ui_button_round");
  kit::Picture(kit::UiNode(settings, "Icon", {{0.5f, 0.5f}, {}, {80, 80}}), "icon_settings");
  panel.setting = settings.GetComponent<RectTransform>();

  // On the canvas itself: the victory settlement slides it back in after the start screen has
  // gone (the scene draws it over the settlements).
  panel.coin = &CoinPlate(canvas, at, theme);
  panel.store = &SideButton(root, names::kStoreButton, kLeftSide, kUpperRow, at.store.out, "start_icon_store",
                            "start.store", theme);
  panel.upgradeBtn = &SideButton(root, names::kUpgradeButton, kLeftSide, kLowerRow, at.upgradeBtn.out,
                                 "start_icon_upgrades", "start.upgrade", theme);
  panel.sign = &SideButton(root, names::kSignButton, kRightSide, kUpperRow, at.sign.out, "start_icon_signin",
                           "start.sign_in", theme);
  panel.task = &SideButton(root, names::kTaskButton, kRightSide, kLowerRow, at.task.out, "start_icon_tasks",
                           "start.tasks", theme);
  SceneObject& badge = Node(panel.task->Owner(), names::kTaskTips, {{1, 1}, {-18, -18}, {48, 48}});
  kit::Picture(badge, "start_badge");
  badge.SetActive(false);
  panel.taskTips = &badge;

  Ref<UIBeginPanel> self = &panel;
  auto bind = [&root, self](std::string_view path, void (UIBeginPanel::*press)()) {
    if (SceneObject* node = root.GetScene().Find(path))
      if (auto* button = node->GetComponent<UiButton>())
        button->AddClickListener([self, press] {
          if (UIBeginPanel* p = self.Get()) (p->*press)();
        });
  };
  bind(names::kStoreButton, &UIBeginPanel::OpenStore);
  bind(names::kSignButton, &UIBeginPanel::OpenSign);
  bind(names::kTaskButton, &UIBeginPanel::OpenTask);
  bind(names::kUpgradeButton, &UIBeginPanel::OpenUpgrade);
  bind(names::kCoinOfferButton, &UIBeginPanel::OpenViewAd);

  root.SetActive(false);  // the loading screen brings it in
  return panel;
}

}  // namespace upshot

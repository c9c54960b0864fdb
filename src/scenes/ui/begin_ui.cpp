#include "scenes/ui/begin_ui.h"

#include <string>

#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "scenes/scene_kit.h"
#include "scenes/ui/ui_layout.h"
#include "scenes/ui/ui_names.h"
#include "screens/ui_begin_panel.h"

namespace upshot {

namespace names = ui_names;

UIBeginPanel& BuildBegin(SceneObject& canvas, const UiTheme& theme) {
  SceneObject& root = kit::UiFill(canvas, std::string(names::Leaf(names::kBeginPanel)));
  auto& panel = root.AddComponent<UIBeginPanel>();
  SceneObject& logo = kit::UiNode(root, "Logo", {{0.5f, 0.72f}, {}, {820, 308}});
  kit::Picture(logo, "ui_logo").preserveAspect = true;
  panel.logo = &logo;
  SceneObject& hint = kit::UiNode(root, "Hint", {{0.5f, 0.55f}, {}, {960, 90}});
  ui_layout::LocalizedStyled(hint, "hud.aim_hint", theme.hint).wrap = true;

  SceneObject& play = kit::UiNode(root, std::string(names::Leaf(names::kPlayButton)), {{0.5f, 0.3f}, {}, {560, 210}});
  kit::Button(play, "ui_button", "ui_button_pressed");
  kit::Picture(kit::UiNode(play, "Icon", {{0, 0.5f}, {110, 8}, {96, 96}}), "icon_play");
  SceneObject& playText = kit::UiNode(play, "Text", {{0.5f, 0.5f}, {50, 8}, {340, 120}});
  ui_layout::LocalizedStyled(playText, "start.play", theme.bigButton);
  panel.start = &play;

  SceneObject& settings =
      kit::UiNode(root, std::string(names::Leaf(names::kSettingButton)), {{1, 1}, {-100, -110}, {130, 130}});
  kit::Button(settings, "ui_button_round");
  kit::Picture(kit::UiNode(settings, "Icon", {{0.5f, 0.5f}, {}, {80, 80}}), "icon_settings");
  panel.setting = settings.GetComponent<RectTransform>();

  UiLabel& coins = ui_layout::Counter(root, std::string(names::Leaf(names::kBeginCoin)), {0, 1}, {40, -110},
                                      "ui_coin", theme);
  panel.coin = coins.Owner().Parent()->GetComponent<RectTransform>();
  return panel;
}

}  // namespace upshot

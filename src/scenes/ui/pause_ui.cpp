#include "scenes/ui/pause_ui.h"

#include "platform/core/scene_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "scenes/scene_kit.h"
#include "scenes/ui/ui_layout.h"
#include "scenes/ui/ui_names.h"
#include "screens/resume_countdown.h"
#include "screens/ui_pause_panel.h"

#include <string>

namespace upshot {

namespace {

namespace names = ui_names;

/// A wide button with a glyph at its start and its word in the middle.
UiButton& WideButton(SceneObject& parent, std::string_view path, float y, std::string_view icon,
                     std::string key, const UiTheme& theme) {
  SceneObject& node = kit::UiNode(parent, std::string(names::Leaf(path)), {{0.5f, 0.5f}, {0, y}, {560, 180}});
  UiButton& button = kit::Button(node, "ui_button", "ui_button_pressed");
  kit::Picture(kit::UiNode(node, "Icon", {{0, 0.5f}, {100, 8}, {84, 84}}), icon);
  SceneObject& text = kit::UiNode(node, "Text", {{0.5f, 0.5f}, {45, 8}, {360, 110}});
  ui_layout::LocalizedStyled(text, std::move(key), theme.bigButton).SetFontSize(64);
  return button;
}

/// The count before play goes on, on a round plate above the ball (which the player watches
/// meanwhile), with a short word under it. It takes no taps.
ResumeCountdown& BuildCountdown(SceneObject& canvas, const UiTheme& theme) {
  SceneObject& root = kit::UiNode(canvas, std::string(names::Leaf(names::kResumeCountdown)),
                                  {{0.5f, 0.5f}, {0, 420}, {340, 340}});
  kit::Picture(root, "ui_shadow", theme.shade);
  TextStyle big = theme.call;
  big.size = 180;
  SceneObject& number = kit::UiNode(root, "Number", {{0.5f, 0.5f}, {0, -15}, {320, 220}});
  auto& countdown = root.AddComponent<ResumeCountdown>();
  countdown.number = &ui_layout::Styled(number, "3", big);
  kit::Picture(kit::UiNode(root, "TextPlate", {{0.5f, 0.5f}, {0, -215}, {380, 100}}), "hud_plate");
  ui_layout::LocalizedStyled(kit::UiNode(root, "Text", {{0.5f, 0.5f}, {0, -215}, {340, 90}}),
                             "pause.get_ready", theme.announcement);
  root.SetActive(false);
  return countdown;
}

}  // namespace

UIPausePanel& BuildPause(SceneObject& canvas, const UiTheme& theme) {
  // The shade keeps the frozen run under it from being aimed at.
  SceneObject& win = ui_layout::WindowFrame(canvas, std::string(names::Leaf(names::kPausePanel)),
                                            std::string(names::Leaf(names::kPauseWindow)), "pause_window",
                                            {800, 900}, "pause.title", theme);
  SceneObject& root = *win.Parent();
  auto& panel = root.AddComponent<UIPausePanel>();
  panel.win = &win;
  panel.countdown = &BuildCountdown(canvas, theme);

  Ref<UIPausePanel> self = &panel;
  WideButton(win, names::kResumeButton, 40, "icon_play", "pause.resume", theme).AddClickListener([self] {
    if (UIPausePanel* p = self.Get()) p->UnActive();
  });
  WideButton(win, names::kPauseSettingButton, -200, "icon_settings", "start.settings", theme)
      .AddClickListener([self] {
        if (UIPausePanel* p = self.Get()) p->OpenSettingPanel();
      });
  root.SetActive(false);
  return panel;
}

}  // namespace upshot

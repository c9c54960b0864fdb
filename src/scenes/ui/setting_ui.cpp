/*
 * Assembles the settings window from scene nodes and hands its controls to a UISettingPanel.
 * BuildSetting makes the frame first and puts the panel on the window's parent, then adds the
 * close button, the switch rows and the language grid. Node names are cut from the paths in
 * ui_names, so those paths and this tree have to change together. No saved setting is read here:
 * the switches are built showing "on" and the language buttons unselected.
 */
#include "scenes/ui/setting_ui.h"

#include <string>

#include "foundation/game_types.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "scenes/scene_kit.h"
#include "scenes/ui/ui_layout.h"
#include "scenes/ui/ui_names.h"
#include "screens/rtl_flip.h"
#include "screens/ui_setting_panel.h"

namespace upshot {
namespace {

namespace names = ui_names;

struct Language {
  LanguageType type;
  const char* key;
  TextScript script;
};
// Order matters: LanguageButtons pairs entry i with names::kLanguageButtons[i] and with grid place
// i.
constexpr Language kLanguages[] = {
    {LanguageType::English, "settings.english", TextScript::Latin},
    {LanguageType::Chinese, "settings.chinese", TextScript::Chinese},
    {LanguageType::ChineseTraditional, "settings.chinese_traditional", TextScript::Chinese},
    {LanguageType::Arabic, "settings.arabic", TextScript::Arabic},
};

/// A row with the setting's name at its start and the switch at its end (mirrored in Arabic).
/// Returns the switch's button; `knob` receives the knob, placed at "on".
UiButton& SwitchRow(SceneObject& win, std::string_view switchPath, float y, std::string key, const UiTheme& theme,
                    RectTransform*& knob) {
  // Cutting at the last slash turns a path such as a/b/c into a/b, so one constant names both the
  // row and the switch inside it.
  const std::string_view rowPath = switchPath.substr(0, switchPath.rfind('/'));
  SceneObject& row = kit::UiNode(win, std::string(names::Leaf(rowPath)), {{0.5f, 0.5f}, {0, y}, {700, 120}});
  SceneObject& name = kit::UiNode(row, "Text", {{0, 0.5f}, {20, 0}, {440, 100}, {0, 0.5f}});
  ui_layout::LocalizedStyled(name, std::move(key), theme.setting).align = UiLabel::Align::Left;
  name.AddComponent<RtlFlip>();

  SceneObject& track = kit::UiNode(row, std::string(names::Leaf(switchPath)), {{1, 0.5f}, {-110, 0}, {180, 80}});
  UiButton& button = kit::Button(track, "settings_switch_track");
  track.AddComponent<RtlFlip>();
  // Centred 38.53 right of the track's middle, the 84-wide knob ends at 80.53, inside the 90 where
  // the 180-wide track ends.
  SceneObject& knobNode = kit::UiNode(track, "Knob", {{0.5f, 0.5f}, {38.53f, 0}, {84, 84}});
  kit::Picture(knobNode, "settings_switch_knob_on");
  knob = knobNode.GetComponent<RectTransform>();
  return button;
}

void LanguageButtons(SceneObject& win, UISettingPanel& panel, const UiTheme& theme) {
  SceneObject& heading = kit::UiNode(win, "LanguageTitle", {{0.5f, 0.5f}, {0, -150}, {700, 90}});
  ui_layout::LocalizedStyled(heading, "settings.language", theme.setting);
  // The group takes its name from the first button's path; the other three go under the same group
  // whatever their own paths say.
  const std::string_view firstPath = names::kLanguageButtons[0];
  const std::string_view groupPath = firstPath.substr(0, firstPath.rfind('/'));
  SceneObject& group = kit::UiNode(win, std::string(names::Leaf(groupPath)), {{0.5f, 0.5f}, {0, -375}, {720, 240}});
  // Two columns and two rows of 360 x 120 fill the 720 x 240 group exactly; the 340 x 100 buttons
  // leave gaps of 20.
  const ui_layout::Grid grid{{0, 0}, {360, 120}, 2, 2};
  Ref<UISettingPanel> self = &panel;
  for (int i = 0; i < 4; ++i) {
    const Language& language = kLanguages[i];
    SceneObject& node = kit::UiNode(group, std::string(names::Leaf(names::kLanguageButtons[i])),
                                    {{0.5f, 0.5f}, grid.At(i), {340, 100}});
    UiButton& button = kit::Button(node, "settings_lang_unselected");
    // The click passes the enum's value, not the index i, so reordering the buttons does not
    // change which language each one picks.
    const int value = static_cast<int>(language.type);
    button.AddClickListener([self, value] {
      if (UISettingPanel* p = self.Get()) p->ChangeLanguage(value);
    });
    SceneObject& text = kit::UiNode(node, "Text", {{0.5f, 0.5f}, {-18, 0}, {260, 90}});
    // Each language's own name in its own script, whatever language the rest speaks.
    UiLabel& label = ui_layout::LocalizedStyled(text, language.key, theme.choice);
    label.scriptOverride = language.script;
    // The three lists grow together, so entry i in each belongs to the same button.
    panel.languageList.push_back(node.GetComponent<UiImage>());
    panel.selectedList.push_back(Sprite::Named("settings_lang_selected"));
    panel.unSelectedList.push_back(Sprite::Named("settings_lang_unselected"));
  }
}

}  // namespace

UISettingPanel& BuildSetting(SceneObject& canvas, const UiTheme& theme) {
  SceneObject& win = ui_layout::WindowFrame(canvas, std::string(names::Leaf(names::kSettingPanel)),
                                            std::string(names::Leaf(names::kSettingWindow)), "settings_window",
                                            {860, 1240}, "settings.title", theme);
  SceneObject& root = *win.Parent();
  auto& panel = root.AddComponent<UISettingPanel>();
  panel.win = &win;

  SceneObject& close = kit::UiNode(win, std::string(names::Leaf(names::kSettingClose)), {{1, 1}, {-80, -80}, {110, 110}});
  Ref<UISettingPanel> self = &panel;
  kit::Button(close, "ui_button_round").AddClickListener([self] {
    if (UISettingPanel* p = self.Get()) p->UnActive();
  });
  kit::Picture(kit::UiNode(close, "Icon", {{0.5f, 0.5f}, {}, {64, 64}}), "icon_close");

  // One variable serves all four rows: each call overwrites it, so it must be copied into the
  // panel before the next SwitchRow. The rows are 120 high and 120 apart, from 375 down to 15, and
  // so touch without overlapping.
  RectTransform* knob = nullptr;
  panel.voiceBtn = &SwitchRow(win, names::kVoiceSwitch, 375, "settings.music", theme, knob);
  panel.voiceSwitch = knob;
  panel.audioBtn = &SwitchRow(win, names::kAudioSwitch, 255, "settings.sound", theme, knob);
  panel.audioSwitch = knob;
  panel.shockBtn = &SwitchRow(win, names::kShockSwitch, 135, "settings.vibration", theme, knob);
  panel.shockSwitch = knob;
  panel.ghostBtn = &SwitchRow(win, names::kGhostSwitch, 15, "settings.ghosts", theme, knob);
  panel.ghostSwitch = knob;
  // The "on" knob comes first and is the same sprite SwitchRow starts with.
  panel.switchImgList = {Sprite::Named("settings_switch_knob_on"), Sprite::Named("settings_switch_knob_off")};
  LanguageButtons(win, panel, theme);

  root.SetActive(false);
  return panel;
}

}  // namespace upshot

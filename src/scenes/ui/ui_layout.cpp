/*
 * Computes slot positions and assembles the small widgets that the panel builders share. Row and
 * Grid are plain arithmetic on their fields, while the other helpers create nodes through
 * scene_kit and return the label, button or window, so that the caller can adjust it or add a
 * listener. Both advert helpers end in JoinAdverts, which enters the button in the scene's shared
 * list.
 */
#include "scenes/ui/ui_layout.h"

#include "platform/core/scene_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "scenes/scene_kit.h"
#include "screens/fail_wait.h"
#include "services/ad_btn_manager.h"

namespace upshot::ui_layout {

// With 4 slots 100 apart, the offsets are -150, -50, 50 and 150. The index is not clamped: -1 lies
// one step before the first slot.
Vec2 Row::At(float index) const {
  const float fromCentre = index - static_cast<float>(count - 1) * 0.5f;
  return {centre.x + step.x * fromCentre, centre.y + step.y * fromCentre};
}

// Needs a non-zero column count, as it divides by it. In a 4 x 2 grid of 100 x 120 cells, index 5
// is column 1, row 1, at x -50 and y -60 from the centre.
Vec2 Grid::At(int index) const {
  const int column = index % columns;
  const int row = index / columns;
  const float x = (static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f) * cell.x;
  // The row is subtracted because y grows upwards, so row 0 gets the highest position.
  const float y = (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * cell.y;
  return {centre.x + x, centre.y + y};
}

UiLabel& Styled(SceneObject& node, std::string text, const TextStyle& style) {
  UiLabel& label = kit::Text(node, std::move(text), style.size, style.color);
  label.outline = style.outline;
  return label;
}

UiLabel& LocalizedStyled(SceneObject& node, std::string key, const TextStyle& style) {
  UiLabel& label = kit::LocalizedText(node, std::move(key), style.size, style.color);
  label.outline = style.outline;
  return label;
}

UiLabel& Counter(SceneObject& parent, std::string name, Vec2 anchor, Vec2 at, std::string_view icon,
                 const UiTheme& theme) {
  // The last pair is the pivot, which makes the group's left end the point placed. Inside, the
  // icon spans 5 to 85 and the text 85 to 255 of 260.
  SceneObject& group = kit::UiNode(parent, std::move(name), {anchor, at, {260, 90}, {0, 0.5f}});
  kit::Picture(kit::UiNode(group, "Icon", {{0, 0.5f}, {45, 0}, {80, 80}}), icon);
  SceneObject& text = kit::UiNode(group, "Text", {{0, 0.5f}, {170, 0}, {170, 90}});
  UiLabel& label = Styled(text, "", theme.counter);
  label.align = UiLabel::Align::Left;
  return label;
}

SceneObject& WindowFrame(SceneObject& canvas, std::string panelName, std::string windowName,
                         std::string_view sprite, Vec2 size, std::string titleKey, const UiTheme& theme,
                         float titleFromTop) {
  // The panel is left active; a caller that wants it hidden deactivates the window's parent, as
  // BuildTasks does.
  SceneObject& root = kit::UiFill(canvas, std::move(panelName));
  kit::Picture(root, "solid", theme.shade, /*raycast=*/true);
  SceneObject& win = kit::UiNode(root, std::move(windowName), {{0.5f, 0.5f}, {}, size});
  kit::Picture(win, sprite, Color::White(), /*raycast=*/true);
  win.GetTransform().SetLocalScale({0, 0, 0});
  SceneObject& title = kit::UiNode(win, "Title", {{0.5f, 1}, {0, -titleFromTop}, {size.x - 160, 110}});
  LocalizedStyled(title, std::move(titleKey), theme.title);
  return win;
}

UiButton& CloseButton(SceneObject& win, std::string name) {
  SceneObject& node = kit::UiNode(win, std::move(name), {{1, 1}, {-80, -80}, {110, 110}});
  UiButton& button = kit::Button(node, "ui_button_round");
  button.isBack = true;
  kit::Picture(kit::UiNode(node, "Icon", {{0.5f, 0.5f}, {}, {64, 64}}), "icon_close");
  return button;
}

UiButton& AdvertButton(SceneObject& node, std::string_view sprite, Vec2 glyph, AdBtnManager& adButtons) {
  return JoinAdverts(kit::Button(node, sprite), {{0.5f, 0.5f}, glyph, {56, 56}}, adButtons);
}

UiButton& JoinAdverts(UiButton& button, const kit::Place& wait, AdBtnManager& adButtons) {
  SceneObject& indicator = kit::UiNode(button.Owner(), "FailWait", wait);
  kit::Picture(indicator, "ad_fail_wait");
  indicator.AddComponent<FailWait>();
  indicator.SetActive(false);  // until the ad network first answers
  // The list holds a plain pointer, so the button must outlive its entry. Joining the same button
  // twice would add a second entry and a second indicator.
  adButtons.BtnList.push_back(&button);
  return button;
}

}  // namespace upshot::ui_layout

#include "scenes/ui/settle_window_ui.h"

#include "level/boss.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "scenes/scene_kit.h"
#include "scenes/ui/ui_layout.h"
#include "scenes/ui/ui_theme.h"
#include "screens/fail_wait.h"

#include <string>

namespace upshot::settle_ui {
namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kWindowSize{880, 1040};
constexpr Vec2 kMapCentre{0, 150};
constexpr Vec2 kMapSize{800, 300};
constexpr float kPointSize = 96;
constexpr float kPointStep = 160;
constexpr float kRowGap = 150;

std::string Joined(std::string_view a, std::string_view b) { return std::string(a).append(b); }

/// The dotted path through the map's slots, drawn under the points.
void BuildPath(SceneObject& map) {
  for (int i = 0; i + 1 < kMapPoints; ++i) {
    const Vec2 a = MapPointAt(i), b = MapPointAt(i + 1);
    if (a.y != b.y) continue;  // the turn between the rows is the window's edge
    kit::Picture(kit::UiNode(map, "Path", {kCentre, (a + b) * 0.5f, {kPointStep - kPointSize * 0.5f, 24}}),
                 "map_path");
  }
  const Vec2 last = MapPointAt(kMapPoints - 1);
  const Vec2 boss{last.x - kPointStep, last.y};
  kit::Picture(
      kit::UiNode(map, "Path", {kCentre, (last + boss) * 0.5f, {kPointStep - kPointSize * 0.5f, 24}}),
      "map_path");
  kit::Picture(kit::UiNode(map, "BossPoint", {kCentre, boss, {120, 120}}), "map_point_boss");
  for (int i = 0; i < kMapPoints; ++i)
    kit::Picture(kit::UiNode(map, "Slot", {kCentre, MapPointAt(i), {kPointSize, kPointSize}}),
                 "map_point_ahead");
}

}  // namespace

Vec2 MapPointAt(int index) {
  // Five on the top row left to right, four below coming back, the boss at the row's end.
  if (index < 5) return {(index - 2) * kPointStep, kRowGap * 0.5f};
  return {(7 - index) * kPointStep, -kRowGap * 0.5f};
}

Window BuildWindow(SceneObject& canvas, std::string_view name, std::string_view look, const UiTheme& theme) {
  Window w;
  SceneObject& root = kit::UiFill(canvas, std::string(name));
  // The shade takes the taps too, so nothing of the field or the HUD is pressed through it.
  kit::Picture(root, "solid", theme.shade, /*raycast=*/true);
  w.root = &root;

  SceneObject& win = kit::UiNode(root, "Win", {kCentre, {0, -60}, kWindowSize});
  kit::Picture(win, Joined("settle_window_", look), Color::White(), /*raycast=*/true);
  win.GetTransform().SetLocalScale({0, 0, 0});  // pops in when the settlement opens
  w.win = &win;
  SceneObject& ribbon = kit::UiNode(win, "Ribbon", {kCentre, {0, kWindowSize.y * 0.5f}, {720, 180}});
  kit::Picture(ribbon, Joined("settle_ribbon_", look));
  ui_layout::LocalizedStyled(kit::UiNode(ribbon, "Text", {kCentre, {0, 10}, {600, 110}}),
                             Joined(look, ".title"), theme.bigButton);
  SceneObject& plate = kit::UiNode(win, "Title", {kCentre, {0, 340}, {600, 110}});
  kit::Picture(plate, "settle_title_plate");
  w.title = &ui_layout::Styled(kit::UiNode(plate, "Text", {kCentre, {}, {560, 90}}), "", theme.counter);

  SceneObject& map = kit::UiNode(win, "MapCommon", {kCentre, kMapCentre, kMapSize});
  BuildPath(map);
  w.mapCommon = &map;
  SceneObject& boss = kit::UiNode(win, "MapBoss", {kCentre, kMapCentre, {480, 360}});
  kit::Picture(boss, "map_boss");
  // Where the stage's boss stood when it was drawn in: the look is set for the boss fought.
  w.bossLook = &kit::Picture(kit::UiNode(boss, "Look", {kCentre, {0, 12}, {256, 256}}), "boss_0_idle0");
  boss.SetActive(false);
  w.mapBoss = &boss;

  root.SetActive(false);
  return w;
}

std::vector<Sprite> BossLooks() {
  std::vector<Sprite> looks;
  for (int tier = 0; tier <= Boss::kLastTier; ++tier)
    looks.push_back(Sprite::Named("boss_" + std::to_string(tier) + "_idle0"));
  return looks;
}

SceneObject& MapPoint(SceneObject& map, int index, std::string_view sprite) {
  SceneObject& point = kit::UiNode(map, "Point" + std::to_string(index + 1),
                                   {kCentre, MapPointAt(index), {kPointSize, kPointSize}});
  kit::Picture(point, sprite);
  point.SetActive(false);
  return point;
}

UiButton& WideButton(SceneObject& win, std::string_view name, std::string_view sprite, std::string key,
                     Vec2 at, float textShift, const UiTheme& theme) {
  SceneObject& node = kit::UiNode(win, std::string(name), {kCentre, at, {400, 120}});
  UiButton& button = kit::Button(node, sprite);
  // 290 holds the longest caption, "Double coins", and still clears the advert glyph.
  ui_layout::LocalizedStyled(kit::UiNode(node, "Text", {kCentre, {textShift, 4}, {290, 90}}), std::move(key),
                             theme.badge);
  return button;
}

UiButton& AdvertButton(SceneObject& win, std::string_view name, std::string_view sprite, std::string key,
                       Vec2 at, const UiTheme& theme, AdBtnManager& adButtons) {
  // The label keeps clear of the advert glyph at the button's left end; the wait turns over it.
  UiButton& button = WideButton(win, name, sprite, std::move(key), at, 40, theme);
  return ui_layout::JoinAdverts(button, {{0, 0.5f}, {62, 0}, {64, 64}}, adButtons);
}

UiButton& RoundButton(SceneObject& win, std::string_view name, std::string_view sprite, Vec2 at) {
  return kit::Button(kit::UiNode(win, std::string(name), {kCentre, at, {128, 128}}), sprite);
}

}  // namespace upshot::settle_ui

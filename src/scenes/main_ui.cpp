/*
 * Builds one canvas with two screens on it, the start panel and the in-run HUD, entirely from code
 * through the kit helpers. BuildMainUi passes the canvas down with a MainUi, in which BuildHud and
 * BuildBeginPanel store pointers to the parts that other code will drive. Smaller helpers make the
 * repeated pieces and return the part their caller has to wire. Siblings are drawn in the order
 * they are made, so the order of calls is also the stacking order. The HUD, its buff timers, tips
 * and warning start inactive, and nothing here activates them.
 */
#include "scenes/main_ui.h"

#include <string>

#include "foundation/game_types.h"
#include "level/ui_prop_item.h"
#include "platform/ui/rect_transform.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_slider.h"
#include "scenes/main_tuning.h"
#include "scenes/scene_kit.h"
#include "screens/distance_slider.h"
#include "screens/map_level.h"
#include "screens/map_level_list.h"
#include "screens/ui_main_panel.h"

namespace upshot {
namespace {

using kit::Place;
namespace T = main_tuning;

// Anchors are fractions of the parent: x runs from 0 at the left to 1 at the right, y from 0 at
// the bottom to 1 at the top. Offsets from a top anchor are therefore negative to move down.
constexpr Vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kCentre{0.5f, 0.5f}, kBottom{0.5f, 0};
constexpr Color kInk = Color::Hex(0x1b1530);
constexpr Color kCream = Color::Hex(0xfff8e7);

/// An icon with a label to its right, as the counters of the HUD and the start screen show.
UiLabel& Counter(SceneObject& parent, std::string name, Vec2 anchor, Vec2 at, std::string_view icon) {
  // `at` places the group's left end, so the icon never slips off the screen's edge.
  SceneObject& group = kit::UiNode(parent, std::move(name), {anchor, at, {260, 90}, {0, 0.5f}});
  kit::Picture(kit::UiNode(group, "Icon", {{0, 0.5f}, {45, 0}, {80, 80}}), icon);
  SceneObject& text = kit::UiNode(group, "Text", {{0, 0.5f}, {170, 0}, {170, 90}});
  UiLabel& label = kit::Text(text, "", 58, kCream);
  label.align = UiLabel::Align::Left;
  return label;
}

// --- Start screen --------------------------------------------------------------------------

void BuildBeginPanel(SceneObject& canvas, MainUi& ui) {
  SceneObject& panel = kit::UiFill(canvas, "BeginPanel");
  ui.beginPanel = &panel;
  kit::Picture(kit::UiNode(panel, "Logo", {{0.5f, 0.72f}, {}, {820, 308}}), "ui_logo").preserveAspect = true;
  SceneObject& hint = kit::UiNode(panel, "Hint", {{0.5f, 0.55f}, {}, {960, 90}});
  kit::LocalizedText(hint, "hud.aim_hint", 44, kCream).wrap = true;

  SceneObject& play = kit::UiNode(panel, "PlayButton", {{0.5f, 0.3f}, {}, {560, 210}});
  ui.startBtn = &kit::Button(play, "ui_button", "ui_button_pressed");
  kit::Picture(kit::UiNode(play, "Icon", {{0, 0.5f}, {110, 8}, {96, 96}}), "icon_play");
  SceneObject& playText = kit::UiNode(play, "Text", {{0.5f, 0.5f}, {50, 8}, {340, 120}});
  kit::LocalizedText(playText, "start.play", 78, kInk).outline = false;

  SceneObject& settings = kit::UiNode(panel, "SettingButton", {kTopRight, {-100, -110}, {130, 130}});
  ui.settingBtn = &kit::Button(settings, "ui_button_round");
  kit::Picture(kit::UiNode(settings, "Icon", {kCentre, {}, {80, 80}}), "icon_settings");

  ui.coinText = &Counter(panel, "Coin", kTopLeft, {40, -110}, "ui_coin");
  // The label sits on the "Text" child, so its parent is the whole group: moving or hiding
  // coinCounter takes the icon along.
  ui.coinCounter = ui.coinText->Owner().Parent();
}

// --- HUD ------------------------------------------------------------------------------------

void BuildLevelStrip(SceneObject& hud, MapLevelList& strip) {
  SceneObject& all = kit::UiNode(hud, "Strip", {kTop, {0, -110}, {T::kLevelStripNodes * T::kLevelStripSpacing, 110}});
  strip.allList = &all;
  strip.BgList = {Sprite::Named("ui_level_passed"), Sprite::Named("ui_level_current"),
                  Sprite::Named("ui_level_ahead"), Sprite::Named("ui_level_boss")};
  // Centres the row on the strip: five nodes 100 apart, for example, would start at -200 and end
  // at 200.
  const float first = -(T::kLevelStripNodes - 1) * T::kLevelStripSpacing * 0.5f;
  // One link fewer than nodes, each halfway between two neighbours (the first at -150 in that
  // example). Links are made before the nodes, so wherever they overlap the nodes are drawn on
  // top.
  for (int i = 0; i + 1 < T::kLevelStripNodes; ++i) {
    SceneObject& link = kit::UiNode(all, "Link", {kCentre, {first + (i + 0.5f) * T::kLevelStripSpacing, 0}, {96, 24}});
    kit::Picture(link, "ui_level_link");
  }
  for (int i = 0; i < T::kLevelStripNodes; ++i) {
    SceneObject& node = kit::UiNode(all, "Node" + std::to_string(i), {kCentre, {first + i * T::kLevelStripSpacing, 0}, {100, 100}});
    auto& level = node.AddComponent<MapLevel>();
    level.BG = &kit::Picture(node, "ui_level_ahead");
    level.mapLevelText = &kit::Text(kit::UiNode(node, "Number", {kCentre, {0, 2}, {100, 80}}), "", 42, kInk);
    level.mapLevelText->outline = false;
    strip.mapLevelList.push_back(&level);
  }
}

// Makes an inactive buff icon with a ring around it and gives its UIPropItem the ring and the
// duration. The radial fill mode lets the ring be drawn as a partial arc.
UIPropItem& BuffTimer(SceneObject& hud, std::string name, BuffType type, std::string_view tip, float y, float seconds) {
  SceneObject& item = kit::UiNode(hud, std::move(name), {{0, 0.5f}, {95, y}, {130, 130}});
  kit::Picture(item, tip);
  SceneObject& ringNode = kit::UiNode(item, "Ring", {kCentre, {}, {150, 150}});
  UiImage& ring = kit::Picture(ringNode, "timer_ring");
  ring.fillMethod = UiImage::FillMethod::Radial360;
  auto& timer = item.AddComponent<UIPropItem>();
  timer.buffType = type;
  timer.rangeImg = &ring;
  timer.timer = seconds;
  item.SetActive(false);
  return timer;
}

// All tips share the centre of their parent, so two active at once would lie on top of each other.
// The caller gets the inactive object, not the label, because a tip is shown by activating it.
SceneObject& BuffTip(SceneObject& hud, std::string_view icon, std::string key) {
  SceneObject& tip = kit::UiNode(hud, "Tip", {kCentre, {}, {620, 130}});
  kit::Picture(kit::UiNode(tip, "Icon", {{0, 0.5f}, {65, 0}, {120, 120}}), icon);
  SceneObject& text = kit::UiNode(tip, "Text", {{0, 0.5f}, {360, 0}, {480, 110}});
  UiLabel& label = kit::LocalizedText(text, std::move(key), 60, Color::Hex(0xffe066));
  label.align = UiLabel::Align::Left;
  tip.SetActive(false);
  return tip;
}

void BuildFirstJump(SceneObject& hud, UIMainPanel& panel) {
  // The whole screen is the hint's button, so any tap dismisses it and starts the run.
  SceneObject& hint = kit::UiFill(hud, "FirstJump");
  // The nearly transparent image (alpha 0.01) is there to catch the taps: it fills the screen as a
  // raycast target while the HUD stays visible through it.
  kit::Picture(hint, "ui_shadow", Color::Hex(0x0b0820, 0.01f), /*raycast=*/true);
  hint.AddComponent<UiButton>().AddClickListener([&panel] { panel.HideJumpPanel(); });
  kit::Picture(kit::UiNode(hint, "Hand", {{0.5f, 0.33f}, {60, -40}, {170, 170}}), "ui_hand");
  kit::LocalizedText(kit::UiNode(hint, "Text", {{0.5f, 0.42f}, {}, {900, 100}}), "hud.first_jump", 72,
                     Color::Hex(0xfff3b0));
  panel.firstJump = &hint;
}

void BuildHud(SceneObject& canvas, MainUi& ui) {
  SceneObject& hud = kit::UiFill(canvas, "MainPanel");
  auto& panel = hud.AddComponent<UIMainPanel>();
  ui.hud = &panel;

  auto& strip = hud.AddComponent<MapLevelList>();
  BuildLevelStrip(hud, strip);
  panel.mapLevelList = &strip;

  panel.bulletCountText = &Counter(hud, "Bullets", kTopLeft, {40, -250}, "ui_bullet");
  // Sits just under the bullet counter: that is 90 high around -250 and ends at -295, and this
  // bar, 30 high around -318, starts at -303.
  SceneObject& recovery = kit::UiNode(hud, "BulletRecovery", {kTopLeft, {50, -318}, {250, 30}, {0, 0.5f}});
  panel.bulletSlider = &kit::Gauge(recovery, "ui_bar_bg", "ui_bar_fill", Color::Hex(0xfff3b0));

  panel.healthText = &Counter(hud, "Health", kTopRight, {-540, -250}, "ui_heart");
  SceneObject& health = kit::UiNode(hud, "HealthBar", {kTopRight, {-155, -250}, {230, 34}});
  kit::Picture(health, "ui_bar_bg");
  // The panel takes the fill image itself here, not a UiSlider, so the bar is put together by hand
  // instead of with kit::Gauge.
  UiImage& healthFill = kit::Picture(kit::UiFill(health, "Fill"), "ui_bar_fill", Color::Hex(0xff5d73));
  healthFill.fillMethod = UiImage::FillMethod::Horizontal;
  panel.healthPoint = &healthFill;

  SceneObject& pause = kit::UiNode(hud, "PauseButton", {kTopRight, {-90, -110}, {120, 120}});
  ui.pauseBtn = &kit::Button(pause, "ui_button_round");
  kit::Picture(kit::UiNode(pause, "Icon", {kCentre, {}, {72, 72}}), "icon_pause");

  SceneObject& bulletTime = kit::UiNode(hud, "BulletTime", {kBottom, {0, 110}, {640, 40}});
  panel.bulletTimeSlider = &kit::Gauge(bulletTime, "ui_bar_bg", "ui_bar_fill", Color::Hex(0x6ee7f2));

  SceneObject& height = kit::UiNode(hud, "Height", {{1, 0.5f}, {-46, -40}, {44, 760}});
  auto& heightGauge = kit::Gauge(height, "ui_height_gauge", "solid", Color::Hex(0x6ee7f2, 0.85f), /*vertical=*/true);
  // The fill runs up the track's groove, below the flag at its top.
  if (auto* groove = heightGauge.fill->Owner().GetComponent<RectTransform>()) {
    // Only the anchors change, so the fill still stretches with the track: of its 760 units of
    // height the groove takes those from about 15 to 684.
    groove->anchorMin = {0.32f, 0.02f};
    groove->anchorMax = {0.68f, 0.9f};
  }
  auto& distance = height.AddComponent<DistanceSlider>();
  SceneObject& percent = kit::UiNode(hud, "HeightText", {{1, 0.5f}, {-80, 380}, {150, 60}});
  distance.sliderText = &kit::Text(percent, "0%", 40, kCream);
  panel.distanceSlider = &distance;

  // The timers stand 150 apart (220, 70, -80), exactly the size of a ring, so neighbouring rings
  // touch without overlapping.
  ui.magneticBuff = &BuffTimer(hud, "MagnetTimer", BuffType::Magnetic, "tip_magnet", 220, T::kMagnetSeconds);
  ui.jumpBuff = &BuffTimer(hud, "JumpTimer", BuffType::Jump, "tip_jump", 70, T::kJumpSeconds);
  ui.shieldBuff = &BuffTimer(hud, "ShieldTimer", BuffType::Shield, "tip_shield", -80, T::kShieldSeconds);
  // Both arrays go by the same index, which is also the index in ui.buffTips: a new buff needs an
  // entry in each, a higher loop bound and a larger array in MainUi.
  const char* tipIcons[] = {"tip_magnet", "tip_jump", "tip_shield", "tip_blast", "tip_bullet"};
  const char* tipKeys[] = {"buff.magnet", "buff.super_jump", "buff.shield", "buff.blast", "buff.bullets"};
  SceneObject& tips = kit::UiNode(hud, "Tips", {kCentre, {0, 260}, {10, 10}});
  for (int i = 0; i < 5; ++i) ui.buffTips[i] = &BuffTip(tips, tipIcons[i], tipKeys[i]);

  SceneObject& warning = kit::UiFill(hud, "Warning");
  kit::Picture(warning, "ui_warning");
  warning.SetActive(false);
  panel.warning = &warning;

  // Made after the buttons and gauges, so the full-screen hint lies over them and takes the tap
  // even where the pause button is.
  BuildFirstJump(hud, panel);

  // Made last, so it is drawn over everything else in the HUD; scaled by 4 it measures 4800 units
  // a side.
  SceneObject& shadow = kit::UiNode(hud, "Shadow", {kCentre, {}, {1200, 1200}});
  kit::Picture(shadow, "ui_shadow", kInk);
  shadow.GetTransform().SetLocalScale({4, 4, 4});  // covers the screen until the HUD reveals it
  panel.shadow = &shadow;

  hud.SetActive(false);  // shown by the play button
}

}  // namespace

MainUi BuildMainUi(Scene& scene) {
  MainUi ui;
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<UiCanvas>();
  canvas.AddComponent<RectTransform>().Fill();
  ui.canvas = &canvas;
  // The HUD goes first so that the start panel, made after it, is drawn on top.
  BuildHud(canvas, ui);
  BuildBeginPanel(canvas, ui);
  return ui;
}

}  // namespace upshot

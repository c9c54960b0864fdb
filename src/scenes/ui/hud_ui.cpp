/*
 * Builds the in-run HUD under one root, which carries both the main panel and the level strip and
 * stays hidden until play. Later children draw over earlier ones, so the order of calls in
 * BuildHud is also the stacking: the slow-time tint lies at the bottom, the shadow on top. The
 * gauges must be built before the aim focus, which picks up two of them through the panel. Parts
 * that the panel drives are handed to it as pointers; the buff timers, the tips and the pause
 * button are known by their node names instead.
 */
#include "scenes/ui/hud_ui.h"

#include "foundation/game_types.h"
#include "level/ui_prop_item.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_slider.h"
#include "scenes/main_tuning.h"
#include "scenes/scene_kit.h"
#include "scenes/ui/ui_layout.h"
#include "scenes/ui/ui_names.h"
#include "screens/aim_focus.h"
#include "screens/distance_slider.h"
#include "screens/fade_over_ball.h"
#include "screens/first_run_guide.h"
#include "screens/level_news.h"
#include "screens/map_level.h"
#include "screens/map_level_list.h"
#include "screens/ui_main_panel.h"

#include <string>

namespace upshot {
namespace {

namespace T = main_tuning;
namespace names = ui_names;

// Anchors are fractions of the parent, with y growing upwards, and offsets count from the anchor.
// From kTopRight, then, both offsets are negative to move inwards.
constexpr Vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kCentre{0.5f, 0.5f}, kBottom{0.5f, 0};

std::string LeafOf(std::string_view path) { return std::string(names::Leaf(path)); }

/// The word on what the current level brings first, centred under its node (the second), so
/// it reads the same in either direction and goes with the strip.
void BuildLevelNews(SceneObject& all, MapLevelList& strip, Vec2 currentNode, const UiTheme& theme) {
  // The single-level entries go in before the decade ones, so a search from the front meets them
  // first if both name the same level.
  auto& news = all.AddComponent<LevelNews>();
  for (const T::LevelFirst& first : T::kLevelFirsts) news.firsts.push_back({first.level, first.newsKey});
  for (const T::DecadeMix& decade : T::kDecadeMixes)
    news.firsts.push_back({decade.fromLevel, decade.newsKey});
  // The strip's nodes are 100 high, so they end 50 below their centre; this label, 48 high and 88
  // below, begins at 64 and leaves a gap of 14.
  SceneObject& node = kit::UiNode(all, "News", {kCentre, currentNode + Vec2{0, -88}, {420, 48}});
  news.label = &ui_layout::Styled(node, "", theme.news);
  node.SetActive(false);
  strip.news = &news;
}

void BuildLevelStrip(SceneObject& hud, MapLevelList& strip, const UiTheme& theme) {
  SceneObject& all =
      kit::UiNode(hud, "Strip", {kTop, {0, -110}, {T::kLevelStripNodes * T::kLevelStripSpacing, 110}});
  strip.allList = &all;
  // Filled before the loop below, which gives the list to each node's picture as its alternates.
  strip.BgList = {Sprite::Named("ui_level_passed"), Sprite::Named("ui_level_current"),
                  Sprite::Named("ui_level_ahead"), Sprite::Named("ui_level_boss")};
  const ui_layout::Row row{{}, {T::kLevelStripSpacing, 0}, T::kLevelStripNodes};
  // A link stands half a step past node i, midway to node i + 1, so there is one link fewer than
  // nodes. Links are built first so that the nodes cover their ends.
  for (int i = 0; i + 1 < T::kLevelStripNodes; ++i)
    kit::Picture(kit::UiNode(all, "Link", {kCentre, row.At(i + 0.5f), {96, 24}}), "ui_level_link");
  for (int i = 0; i < T::kLevelStripNodes; ++i) {
    SceneObject& node = kit::UiNode(all, "Node" + std::to_string(i), {kCentre, row.At(i), {100, 100}});
    auto& level = node.AddComponent<MapLevel>();
    level.BG = &kit::Picture(node, "ui_level_ahead");
    level.BG->alternates = strip.BgList;
    level.mapLevelText =
        &ui_layout::Styled(kit::UiNode(node, "Number", {kCentre, {0, 2}, {100, 80}}), "", theme.badge);
    // Added in row order, so the index in the list is the place in the strip.
    strip.mapLevelList.push_back(&level);
  }
  BuildLevelNews(all, strip, row.At(1), theme);
}

// One buff's timer: its picture with a radial ring around it, and the component that holds the
// ring and the buff's full time in seconds. Nothing is returned or given to the panel, so the
// node's name is the way to reach it.
void BuildBuffTimer(SceneObject& hud, std::string_view path, BuffType type, std::string_view tip, Vec2 at,
                    float seconds) {
  SceneObject& item = kit::UiNode(hud, LeafOf(path), {{0, 0.5f}, at, {130, 130}});
  kit::Picture(item, tip);
  // At 150 against the item's 130, the ring shows 10 units beyond the picture on each side.
  UiImage& ring = kit::Picture(kit::UiNode(item, "Ring", {kCentre, {}, {150, 150}}), "timer_ring");
  ring.fillMethod = UiImage::FillMethod::Radial360;
  auto& timer = item.AddComponent<UIPropItem>();
  timer.buffType = type;
  timer.rangeImg = &ring;
  timer.timer = seconds;
  item.SetActive(false);
}

// One buff's tip: plate, icon and word. The tips share the name "Tip" and the same spot, so just
// their order under the holder tells them apart, and two shown together would overlap.
void BuildBuffTip(SceneObject& tips, std::string_view icon, std::string key, const UiTheme& theme) {
  SceneObject& tip = kit::UiNode(tips, "Tip", {kCentre, {}, {620, 130}});
  kit::Picture(tip, "hud_plate");
  kit::Picture(kit::UiNode(tip, "Icon", {{0, 0.5f}, {65, 0}, {120, 120}}), icon);
  SceneObject& text = kit::UiNode(tip, "Text", {{0, 0.5f}, {360, 0}, {480, 110}});
  ui_layout::LocalizedStyled(text, std::move(key), theme.announcement).align = UiLabel::Align::Left;
  tip.SetActive(false);
}

void BuildBuffs(SceneObject& hud, const UiTheme& theme) {
  // Three timers in a column along the left edge, the magnet's on top.
  const ui_layout::Row column{{95, 70}, {0, -150}, 3};
  BuildBuffTimer(hud, names::kMagnetTimer, BuffType::Magnetic, "tip_magnet", column.At(0), T::kMagnetSeconds);
  BuildBuffTimer(hud, names::kJumpTimer, BuffType::Jump, "tip_jump", column.At(1), T::kJumpSeconds);
  BuildBuffTimer(hud, names::kShieldTimer, BuffType::Shield, "tip_shield", column.At(2), T::kShieldSeconds);
  // The two lists are paired by index, and the order becomes the tips' child order. Blast and
  // bullets have a tip but no timer above. A new tip needs an entry in both lists and a higher
  // count in the loop.
  const char* tipIcons[] = {"tip_magnet", "tip_jump", "tip_shield", "tip_blast", "tip_bullet"};
  const char* tipKeys[] = {"buff.magnet", "buff.super_jump", "buff.shield", "buff.blast", "buff.bullets"};
  // The holder is merely a point to hang the tips from; they are 620 by 130 and reach well beyond
  // it.
  SceneObject& tips = kit::UiNode(hud, LeafOf(names::kBuffTips), {kCentre, {0, 260}, {10, 10}});
  for (int i = 0; i < 5; ++i) BuildBuffTip(tips, tipIcons[i], tipKeys[i], theme);
}

void BuildGauges(SceneObject& hud, UIMainPanel& panel, const UiTheme& theme) {
  panel.bulletCountText = &ui_layout::Counter(hud, "Bullets", kTopLeft, {40, -250}, "ui_bullet", theme);
  // The pivot at the left middle makes x = 50 the bar's left edge, not its centre.
  SceneObject& recovery = kit::UiNode(hud, "BulletRecovery", {kTopLeft, {50, -318}, {250, 30}, {0, 0.5f}});
  panel.bulletSlider = &kit::Gauge(recovery, "ui_bar_bg", "ui_bar_fill", theme.pale);

  panel.healthText = &ui_layout::Counter(hud, "Health", kTopRight, {-540, -250}, "ui_heart", theme);
  SceneObject& health = kit::UiNode(hud, "HealthBar", {kTopRight, {-155, -250}, {230, 34}});
  kit::Picture(health, "ui_bar_bg");
  UiImage& healthFill = kit::Picture(kit::UiFill(health, "Fill"), "ui_bar_fill", theme.health);
  // Health is a bare image filled from the side, not a slider: the panel holds the image itself
  // and sets how much of it shows.
  healthFill.fillMethod = UiImage::FillMethod::Horizontal;
  panel.healthPoint = &healthFill;

  // No listener is added here; whatever handles the pause finds the button by its name.
  SceneObject& pause = kit::UiNode(hud, LeafOf(names::kPauseButton), {kTopRight, {-90, -110}, {120, 120}});
  kit::Button(pause, "ui_button_round");
  kit::Picture(kit::UiNode(pause, "Icon", {kCentre, {}, {72, 72}}), "icon_pause");

  SceneObject& bulletTime = kit::UiNode(hud, "BulletTime", {kBottom, {0, 110}, {640, 40}});
  panel.bulletTimeSlider = &kit::Gauge(bulletTime, "ui_bar_bg", "ui_bar_fill", theme.cyan);

  SceneObject& height = kit::UiNode(hud, "Height", {{1, 0.5f}, {-46, -40}, {44, 760}});
  auto& heightGauge = kit::Gauge(height, "ui_height_gauge", "solid", theme.heightFill, /*vertical=*/true);
  // The fill runs up the track's groove, below the flag at its top.
  if (auto* groove = heightGauge.fill->Owner().GetComponent<RectTransform>()) {
    // Fractions of the 44 by 760 track: across, 0.32 to 0.68 is about 14 to 30; upwards, 0.02 to
    // 0.9 is about 15 to 684, so a full gauge stops some 76 units short of the top.
    groove->anchorMin = {0.32f, 0.02f};
    groove->anchorMax = {0.68f, 0.9f};
  }
  auto& distance = height.AddComponent<DistanceSlider>();
  // The percentage is the gauge's sibling, not its child, so it has to be listed for the fade
  // separately below.
  SceneObject& percent = kit::UiNode(hud, LeafOf(names::kHeightText), {{1, 0.5f}, {-80, 380}, {150, 60}});
  distance.sliderText = &ui_layout::Styled(percent, "0%", theme.gauge);
  panel.distanceSlider = &distance;
  // It stands over the field by the right wall (a phone's field fills the width): it fades
  // while the ball is under it.
  height.AddComponent<FadeOverBall>().alsoFade = {&percent};
}

/// The tint of slowed time, under every gauge and hint.
SceneObject& BuildSlowTint(SceneObject& hud, const UiTheme& theme) {
  SceneObject& tint = kit::UiFill(hud, LeafOf(names::kSlowTint));
  kit::Picture(tint, "solid", theme.slowTint);
  tint.SetActive(false);
  return tint;
}

/// The first-run guide: the advice that stands by the ball, and the button that skips it.
FirstRunGuide& BuildGuide(SceneObject& hud, const UiTheme& theme) {
  SceneObject& root = kit::UiFill(hud, LeafOf(names::kGuide));
  // Neither the guide's root nor its hint is switched off here; the HUD's own hidden root covers
  // them until play.
  auto& guide = root.AddComponent<FirstRunGuide>();
  // Anchored to the bottom-left corner, so its offset is a point counted from that corner. The
  // guide keeps the rect to place it beside the ball.
  SceneObject& hint = kit::UiNode(root, LeafOf(names::kGuideHint), {{0, 0}, {540, 960}, {800, 200}});
  kit::Picture(hint, "hud_plate");
  ui_layout::LocalizedStyled(kit::UiNode(hint, "Text", {kCentre, {}, {740, 180}}), "guide.aim", theme.hint)
      .wrap = true;
  guide.hint = hint.GetComponent<RectTransform>();
  // Out of the way of a player aiming below the ball, the way a climb begins.
  SceneObject& skip = kit::UiNode(root, LeafOf(names::kGuideSkip), {kTopRight, {-170, -430}, {280, 100}});
  kit::Button(skip, "ui_button").AddClickListener([&guide] { guide.Skip(); });
  // A copy, since the theme is shared and constant; the larger size stays with this label.
  TextStyle label = theme.small;
  label.size = 40;
  ui_layout::LocalizedStyled(kit::UiNode(skip, "Text", {kCentre, {0, 4}, {240, 80}}), "guide.skip", label);
  guide.skipButton = &skip;
  return guide;
}

// Reads the bullet-time slider and the bullet count from the panel, so BuildGauges must have set
// them. A missing one is left out of the followers without an error.
void BuildAimFocus(SceneObject& hud, UIMainPanel& panel, SceneObject& tint) {
  auto& focus = hud.AddComponent<AimFocus>();
  focus.tint = &tint;
  focus.hud = &panel;
  // The bullet-time gauge under the ball, the bullet count above it.
  if (UiSlider* gauge = panel.bulletTimeSlider.Get())
    focus.followers.push_back({gauge->Owner().GetComponent<RectTransform>(), {0, -150}, {300, 30}});
  // The label's parent is what moves, so the bullet icon in the same group travels with the
  // number.
  if (UiLabel* count = panel.bulletCountText.Get())
    if (SceneObject* group = count->Owner().Parent())
      focus.followers.push_back({group->GetComponent<RectTransform>(), {40, 160}, {}});
}

void BuildFirstJump(SceneObject& hud, UIMainPanel& panel, const UiTheme& theme) {
  // The whole screen is the hint's button, so any tap dismisses it and starts the run.
  SceneObject& hint = kit::UiFill(hud, LeafOf(names::kFirstJump));
  // The picture must take raycasts: it is the surface that the full-screen button is tapped on.
  kit::Picture(hint, "ui_shadow", theme.tapShade, /*raycast=*/true);
  hint.AddComponent<UiButton>().AddClickListener([&panel] { panel.HideJumpPanel(); });
  // The hand, plate and words are anchored at fractions of the screen's height, so they keep their
  // relative places on taller screens. Plate and words share one anchor and therefore one centre.
  kit::Picture(kit::UiNode(hint, "Hand", {{0.5f, 0.33f}, {60, -40}, {170, 170}}), "ui_hand");
  kit::Picture(kit::UiNode(hint, "Plate", {{0.5f, 0.42f}, {}, {760, 140}}), "hud_plate");
  ui_layout::LocalizedStyled(kit::UiNode(hint, "Text", {{0.5f, 0.42f}, {}, {900, 100}}), "hud.first_jump",
                             theme.call);
  panel.firstJump = &hint;
}

}  // namespace

UIMainPanel& BuildHud(SceneObject& canvas, const UiTheme& theme) {
  SceneObject& hud = kit::UiFill(canvas, LeafOf(names::kHud));
  auto& panel = hud.AddComponent<UIMainPanel>();
  auto& strip = hud.AddComponent<MapLevelList>();
  // Built before anything else in the HUD, so that it tints the field and not the gauges.
  SceneObject& tint = BuildSlowTint(hud, theme);
  // The band behind the level strip and the counters: the level never shows through them.
  SceneObject& band =
      kit::UiNode(hud, LeafOf(names::kHudBand), {kTop, {}, {0, T::kHudBandHeight}, {0.5f, 1}});
  // Anchors at both top corners stretch the band across the canvas; its width of 0 then means no
  // more and no less than the parent's. The pivot on the top edge makes it hang down by its
  // height.
  if (auto* rect = band.GetComponent<RectTransform>()) {
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
  }
  kit::Picture(band, "solid", theme.band);
  BuildLevelStrip(hud, strip, theme);
  panel.mapLevelList = &strip;
  BuildGauges(hud, panel, theme);
  BuildAimFocus(hud, panel, tint);
  BuildBuffs(hud, theme);

  SceneObject& warning = kit::UiFill(hud, "Warning");
  kit::Picture(warning, "ui_warning");
  warning.SetActive(false);
  panel.warning = &warning;

  BuildGuide(hud, theme);
  BuildFirstJump(hud, panel, theme);

  // The last child, so it covers the guide and the first-jump hint too. Scaled by 4, it measures
  // 4800 units a side.
  SceneObject& shadow = kit::UiNode(hud, "Shadow", {kCentre, {}, {1200, 1200}});
  kit::Picture(shadow, "ui_shadow", theme.ink);
  shadow.GetTransform().SetLocalScale({4, 4, 4});  // covers the screen until the HUD reveals it
  panel.shadow = &shadow;

  hud.SetActive(false);  // shown by the play event
  return panel;
}

}  // namespace upshot

/*
 * Builds the boss's health gauge and its title near the top of the canvas and returns the slider
 * to the caller.
 */
#include "scenes/ui/boss_ui.h"

#include "platform/ui/ui_slider.h"
#include "scenes/scene_kit.h"
#include "scenes/ui/ui_layout.h"
#include "scenes/ui/ui_names.h"
#include "scenes/ui/ui_theme.h"

#include <string>

namespace upshot {

UiSlider& BuildBossBar(SceneObject& canvas, const UiTheme& theme) {
  // The bar spans 94 to 166 units below the canvas top, leaving the title 19 to 79.
  SceneObject& bar = kit::UiNode(canvas, std::string(ui_names::Leaf(ui_names::kBossBar)),
                                 {{0.5f, 1}, {-20, -130}, {640, 72}});
  UiSlider& slider = kit::Gauge(bar, "boss_hp_frame", "boss_hp_fill", Color::White());
  slider.SetValue(1);
  ui_layout::LocalizedStyled(kit::UiNode(bar, "Title", {{0.5f, 1}, {0, 45}, {640, 60}}), "boss.level",
                             theme.gauge);
  return slider;
}

}  // namespace upshot

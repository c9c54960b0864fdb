/*
 * Builds the loading screen in two layers that can also be used alone: a cover that fills the
 * canvas and takes the taps, then the logo, caption and bar on it. BuildLoading joins them, adding
 * the panel to the cover and giving it the parts it moves. LoadingLook holds bare pointers into
 * the cover's tree, so they are good only while the cover exists.
 */
#include "scenes/ui/loading_ui.h"

#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_slider.h"
#include "scenes/scene_kit.h"
#include "scenes/ui/ui_layout.h"
#include "scenes/ui/ui_names.h"
#include "screens/ui_begin_panel.h"
#include "screens/ui_loading_panel.h"

#include <string>

namespace upshot {

namespace names = ui_names;

SceneObject& BuildLoadingCover(SceneObject& canvas, const UiTheme& theme) {
  SceneObject& root = kit::UiFill(canvas, std::string(names::Leaf(names::kLoadingPanel)));
  // The cover takes the taps too, so nothing under it is pressed while it loads.
  kit::Picture(root, "solid", theme.ink, /*raycast=*/true);
  return root;
}

// Adds no panel and needs no start screen, so a scene that just shows the picture can call it too.
LoadingLook BuildLoadingLook(SceneObject& root, const UiTheme& theme) {
  LoadingLook look;
  SceneObject& logo = kit::UiNode(root, "Logo", {{0.5f, 0.62f}, {}, {800, 360}});
  kit::Picture(logo, "load_logo").preserveAspect = true;
  look.logo = &logo;

  SceneObject& caption = kit::UiNode(root, "Text", {{0.5f, 0.36f}, {}, {800, 80}});
  ui_layout::LocalizedStyled(caption, "loading.text", theme.hint);

  SceneObject& bar = kit::UiNode(root, "Bar", {{0.5f, 0.3f}, {}, {800, 64}});
  kit::Picture(bar, "load_bar");
  // 780 by 44 inside 800 by 64 leaves a rim of 10 on every side.
  SceneObject& fill = kit::UiNode(bar, "Fill", {{0.5f, 0.5f}, {}, {780, 44}});
  UiImage& fillImage = kit::Picture(fill, "load_bar_fill");
  fillImage.fillMethod = UiImage::FillMethod::Horizontal;
  // Starts empty to agree with the "0%" below.
  fillImage.fillAmount = 0;
  auto& slider = bar.AddComponent<UiSlider>();
  slider.fill = &fillImage;
  look.slider = &slider;

  // A child of the bar, 60 below its bottom edge, so it moves with the bar.
  SceneObject& percent =
      kit::UiNode(bar, std::string(names::Leaf(names::kLoadingText)), {{0.5f, 0}, {0, -60}, {300, 70}});
  look.percent = &ui_layout::Styled(percent, "0%", theme.gauge);
  return look;
}

UILoadingPanel& BuildLoading(SceneObject& canvas, UIBeginPanel& begin, const UiTheme& theme) {
  SceneObject& root = BuildLoadingCover(canvas, theme);
  auto& panel = root.AddComponent<UILoadingPanel>();
  panel.beginPanel = &begin;
  const LoadingLook look = BuildLoadingLook(root, theme);
  panel.logo = look.logo;
  panel.slider = look.slider;
  panel.progressText = look.percent;
  return panel;
}

}  // namespace upshot

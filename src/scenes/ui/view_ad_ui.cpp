/*
 * Assembles the popup from the shared layout helpers and wires it to its panel component. The
 * frame is made first; the object above the window becomes the root that carries the component,
 * and the texts and buttons then go into the window. The component receives the window, the two
 * localized texts and the watch button, and the click listeners call back into it. The root is
 * switched off at the end, once the whole tree is in place.
 */
#include "scenes/ui/view_ad_ui.h"

#include "platform/ui/localized_text.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "progression/ui_view_ad_panel.h"
#include "scenes/scene_kit.h"
#include "scenes/ui/ui_layout.h"
#include "scenes/ui/ui_names.h"
#include "screens/rtl_flip.h"

#include <string>

namespace upshot {
namespace {

namespace names = ui_names;

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kWindowSize{780, 720};
// Under the coin pile of the window's picture, which reaches just below the middle.
constexpr Vec2 kTextAt{0, -60}, kTextSize{660, 150};
constexpr Vec2 kLimitAt{0, -150}, kLimitSize{660, 60};
// Shared by both buttons, so they stay on one row. Their places at x -175 and 175 are 350 apart,
// which leaves a gap of 20 between two widths of 330.
constexpr float kButtonY = -245;
constexpr Vec2 kButtonSize{330, 110};

UiLabel& ButtonText(SceneObject& button, Vec2 at, std::string key, const TextStyle& style) {
  return ui_layout::LocalizedStyled(kit::UiNode(button, "Text", {kCentre, at, {240, 90}}), std::move(key),
                                    style);
}

}  // namespace

UIViewAdPanel& BuildViewAd(SceneObject& canvas, const UiTheme& theme, AdBtnManager& adButtons) {
  SceneObject& window =
      ui_layout::WindowFrame(canvas, std::string(names::Leaf(names::kViewAdPanel)), "Window", "offer_window",
                             kWindowSize, "ad_offer.title", theme, 62);
  // WindowFrame returns the inner window, but the component belongs on its parent, the object that
  // is switched on and off as a whole.
  SceneObject& root = *window.Parent();
  auto& panel = root.AddComponent<UIViewAdPanel>();
  panel.win = &window;
  UiLabel& offer = ui_layout::LocalizedStyled(kit::UiNode(window, "Text", {kCentre, kTextAt, kTextSize}),
                                              "ad_offer.text", theme.hint);
  offer.wrap = true;
  panel.offerText = offer.Owner().GetComponent<LocalizedText>();
  // A copy, so that the size set here stays out of the shared theme.
  TextStyle limitStyle = theme.hint;
  limitStyle.size = 40;
  UiLabel& limit = ui_layout::LocalizedStyled(
      kit::UiNode(window, std::string(names::Leaf(names::kViewAdLimit)), {kCentre, kLimitAt, kLimitSize}),
      "ad_offer.limit", limitStyle);
  panel.limitText = limit.Owner().GetComponent<LocalizedText>();

  TextStyle label = theme.badge;
  label.size = 40;
  SceneObject& watch = kit::UiNode(window, std::string(names::Leaf(names::kViewAdWatch)),
                                   {kCentre, {-175, kButtonY}, kButtonSize});
  // The listener holds the panel by reference, which works because the panel sits on the root of
  // this button's own tree.
  ui_layout::AdvertButton(watch, "settle_btn_claim", {-118, 4}, adButtons).AddClickListener([&panel] {
    panel.ViewAd();
  });
  // Moved 35 to the right, away from the -118 given to AdvertButton; the close button has nothing
  // at its left, so its text stays at 0.
  ButtonText(watch, {35, 4}, "store.watch_ad", label);
  panel.watchButton = &watch;
  watch.AddComponent<RtlFlip>();  // the offer's own button first, where reading starts
  // Closing is the coin manager's CloseViewAd in name only: it hides this same popup.
  SceneObject& close = kit::UiNode(window, std::string(names::Leaf(names::kViewAdClose)),
                                   {kCentre, {175, kButtonY}, kButtonSize});
  UiButton& closeButton = kit::Button(close, "settle_btn_skip");
  closeButton.isBack = true;
  closeButton.AddClickListener([&panel] { panel.UnActive(); });
  ButtonText(close, {0, 4}, "ad_offer.close", label);
  close.AddComponent<RtlFlip>();
  root.SetActive(false);
  return panel;
}

}  // namespace upshot

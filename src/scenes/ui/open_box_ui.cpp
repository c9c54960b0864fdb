/*
 * Builds the reward box's window with both possible prizes, skin and coins, on the same spot, each
 * with a claim button of its own, and one skip button for either. Prizes start at zero scale and
 * buttons inactive, so the panel decides what appears. BuildRewardBox wraps this for a scene: it
 * loads the skin pictures, registers the panel and adds the claim buttons to the scene's advert
 * buttons. Clicks go through a Ref to the panel and do nothing if it is gone.
 */
#include "scenes/ui/open_box_ui.h"

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "scenes/scene_builder.h"
#include "scenes/scene_kit.h"
#include "scenes/ui/ui_layout.h"
#include "scenes/ui/ui_names.h"
#include "scenes/ui/ui_theme.h"
#include "screens/fail_wait.h"
#include "screens/ui_mrg.h"
#include "screens/ui_open_box_panel.h"
#include "services/ad_btn_manager.h"

#include <string>

namespace upshot {

namespace names = ui_names;

namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};
// Loads "player_0_ready" to "player_4_ready". The number in the name is the skin's index, so the
// list must stay in order and without gaps.
constexpr int kSkins = 5;
// Shared by the rays and both prizes, so whichever prize grows is centred on the rays.
constexpr Vec2 kPrizeAt{0, 20};

std::string LeafOf(std::string_view path) { return std::string(names::Leaf(path)); }

/// A pill button with its word in the middle; hidden until the panel offers it.
SceneObject& PillButton(SceneObject& win, std::string_view path, std::string_view sprite, Vec2 at, Vec2 size,
                        std::string key, const UiTheme& theme) {
  // The word's box is 120 narrower than the button and shifted 30 right, which keeps the left end
  // free: on a 400-wide button it is 280 wide and starts 90 from the left edge.
  SceneObject& node = kit::UiNode(win, LeafOf(path), {kCentre, at, size});
  kit::Button(node, sprite);
  ui_layout::LocalizedStyled(kit::UiNode(node, "Text", {kCentre, {30, 4}, {size.x - 120, size.y - 20}}),
                             std::move(key), theme.badge);
  node.SetActive(false);
  return node;
}

/// The turning wait mark of an advert button, shown while no advert is ready.
void AddFailWait(SceneObject& button) {
  // The name matters: the scene's advert buttons look for this mark under it. Its centre is 60
  // from the button's left edge, in the space the word leaves free.
  SceneObject& wait = kit::UiNode(button, "FailWait", {{0, 0.5f}, {60, 0}, {64, 64}});
  kit::Picture(wait, "ad_fail_wait");
  wait.AddComponent<FailWait>();
}

}  // namespace

UIOpenBoxPanel& BuildOpenBox(SceneObject& canvas, const UiTheme& theme, std::vector<Sprite> skinPictures) {
  // The shade keeps the arena under it from being aimed at.
  SceneObject& win = ui_layout::WindowFrame(canvas, LeafOf(names::kOpenBoxPanel), LeafOf(names::kOpenBoxWin),
                                            "box_window", {900, 1100}, "box.title", theme);
  // The panel goes on the window's parent, so switching that root off hides the window and all its
  // contents.
  SceneObject& root = *win.Parent();
  auto& panel = root.AddComponent<UIOpenBoxPanel>();
  panel.skinSpriteList = std::move(skinPictures);
  panel.win = &win;

  SceneObject& rays = kit::UiNode(win, "Rays", {kCentre, kPrizeAt, {680, 680}});
  kit::Picture(rays, "box_rays", Color::Hex(0xffffff, 0.8f));
  panel.BG = &rays;

  // Both prizes start at nothing; the box grows the one it holds.
  SceneObject& skin = kit::UiNode(win, "Skin", {kCentre, kPrizeAt, {360, 360}});
  panel.skin = &kit::Picture(skin, "box_prize_skin");
  // Skin pictures of other proportions are fitted into the 360 square without being stretched.
  panel.skin->preserveAspect = true;
  ui_layout::LocalizedStyled(kit::UiNode(skin, "Caption", {{0.5f, 0}, {0, -40}, {700, 80}}), "box.new_skin",
                             theme.announcement);
  // Hidden by scale and not by SetActive, so showing the prize is just growing it; the caption is
  // a child and grows along.
  skin.GetTransform().SetLocalScale({0, 0, 0});
  SceneObject& coin = kit::UiNode(win, "Coin", {kCentre, kPrizeAt, {360, 360}});
  kit::Picture(coin, "box_prize_coins").preserveAspect = true;
  // The skin's caption is below its picture, but this one is above: the space under the coins
  // belongs to the amount at -200.
  ui_layout::LocalizedStyled(kit::UiNode(coin, "Caption", {{0.5f, 1}, {0, 40}, {700, 80}}), "box.coins",
                             theme.announcement);
  coin.GetTransform().SetLocalScale({0, 0, 0});
  panel.coin = &coin;
  // A child of the window, not of the coins, so the amount isn't shrunk with them; it stays unseen
  // because its text is empty.
  SceneObject& coinText = kit::UiNode(win, LeafOf(names::kOpenBoxCoinText), {kCentre, {0, -200}, {600, 100}});
  panel.coinText = &ui_layout::Styled(coinText, "", theme.announcement);

  const Ref<UIOpenBoxPanel> self(&panel);
  // One handler for both claim buttons; each gets its own copy along with the Ref.
  auto claim = [self] {
    if (UIOpenBoxPanel* p = self.Get()) p->ViewAd();
  };
  SceneObject& adBtn =
      PillButton(win, names::kOpenBoxClaim, "settle_btn_claim", {0, -300}, {400, 120}, "box.claim", theme);
  adBtn.GetComponent<UiButton>()->AddClickListener(claim);
  AddFailWait(adBtn);
  panel.adBtn = &adBtn;
  // Stands exactly where the skin's claim button does, so the two must not be shown together.
  SceneObject& coinAdBtn = PillButton(win, names::kOpenBoxCoinClaim, "settle_btn_claim", {0, -300},
                                      {400, 120}, "box.claim", theme);
  coinAdBtn.GetComponent<UiButton>()->AddClickListener(claim);
  AddFailWait(coinAdBtn);
  panel.coinAdBtn = &coinAdBtn;
  SceneObject& skip =
      PillButton(win, names::kOpenBoxSkip, "settle_btn_skip", {0, -440}, {320, 110}, "box.skip", theme);
  // Back is the skip: it never starts the claim's advert.
  skip.GetComponent<UiButton>()->isBack = true;
  skip.GetComponent<UiButton>()->AddClickListener([self] {
    if (UIOpenBoxPanel* p = self.Get()) p->UnActive();
  });
  panel.skipBtn = &skip;

  root.SetActive(false);  // shown by the boss's defeat
  return panel;
}

// Needs the canvas, the panel registry and the advert buttons in `parts` already set, as all three
// are dereferenced here.
UIOpenBoxPanel& BuildRewardBox(SceneParts& parts, const UiTheme& theme) {
  std::vector<Sprite> pictures;
  for (int s = 0; s < kSkins; ++s)
    pictures.push_back(Sprite::Named("player_" + std::to_string(s) + "_ready"));
  UIOpenBoxPanel& box = BuildOpenBox(*parts.canvas, theme, std::move(pictures));
  // The skip button is left out of the list below, so it can be pressed with no advert ready. An
  // unset claim button is passed over.
  parts.registry->Set(&box);
  // The box's advert buttons are clickable only while an advert is ready.
  for (const Ref<SceneObject>& button : {box.adBtn, box.coinAdBtn})
    if (UiButton* b = button ? button->GetComponent<UiButton>() : nullptr)
      parts.adButtons->BtnList.emplace_back(b);
  return box;
}

}  // namespace upshot

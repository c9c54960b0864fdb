/*
 * Builds the daily sign-in: a window with one card per entry of kSignInDays, a hint line, and a
 * popup for the days that give a box. BuildSignIn creates the panel first, because the cards and
 * the popup store their parts in it and their clicks lead back to it or to the card's Day. A card
 * stacks its looks as child nodes, so changing state means switching nodes on and off. Window and
 * popup hang side by side under one root, each with its own active flag.
 */
#include "scenes/ui/signin_ui.h"

#include "platform/ui/localized_text.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "progression/day.h"
#include "progression/ui_sign_in_panel.h"
#include "scenes/progression_tuning.h"
#include "scenes/scene_kit.h"
#include "scenes/ui/ui_layout.h"
#include "scenes/ui/ui_names.h"

#include <string>

namespace upshot {
namespace {

namespace P = progression_tuning;
namespace names = ui_names;

/// The title in the middle of the window's header band.
constexpr float kTitleFromTop = 68;
constexpr Vec2 kCentre{0.5f, 0.5f};
// With columns 220 apart this leaves 20 between neighbours; with rows at 160 and -160 it leaves 70
// between them.
constexpr Vec2 kCard{200, 250};

/// A full-card picture over the card: one of its looks.
SceneObject& Overlay(SceneObject& card, std::string name, std::string_view sprite) {
  SceneObject& node = kit::UiFill(card, std::move(name));
  kit::Picture(node, sprite);
  return node;
}

// `index` counts from 0 and must lie inside kSignInDays, as it is used unchecked. It also equals
// the card's position in rewardsList as long as the days are built in order.
Day& BuildDay(SceneObject& days, UISignInPanel& panel, int index, Vec2 at, const UiTheme& theme) {
  const P::SignInDay& config = P::kSignInDays[index];
  const std::string kind = config.box ? "box" : "coin";
  SceneObject& card = kit::UiNode(days, "Day" + std::to_string(index), {kCentre, at, kCard});
  // The "future" look is the button's own picture, so it is what remains when every overlay is
  // off.
  UiButton& button = kit::Button(card, "signin_day_" + kind + "_future");
  auto& day = card.AddComponent<Day>();
  day.button = &button;
  day.price = config.coins;
  SceneObject& today = Overlay(card, "Claimable", "signin_day_" + kind + "_claimable");
  // The claimable card says so: the card is the button, and nothing else would tell.
  SceneObject& claim = kit::UiNode(today, "Claim", {kCentre, {0, -40}, {160, 52}});
  kit::Picture(claim, "ui_button");
  ui_layout::LocalizedStyled(kit::UiNode(claim, "Text", {kCentre, {0, 2}, {148, 46}}), "sign_in.claim",
                             theme.small);
  // The badge sits inside the claimable overlay, so it disappears with it whatever its own active
  // flag says.
  day.claimBadge = &claim;
  SceneObject& taken = Overlay(card, "Claimed", "signin_day_" + kind + "_claimed");
  SceneObject& check = kit::UiNode(card, "Received", {kCentre, {0, 6}, {96, 96}});
  kit::Picture(check, "store_check");
  // The day's number on the card's top band, its amount under the picture: light with a rim,
  // so they read on the light card and on the dark taken one alike.
  const TextStyle cardText{theme.small.size, theme.cream, true};
  SceneObject& title = kit::UiNode(card, "DayText", {{0.5f, 1}, {0, -28}, {190, 50}});
  ui_layout::LocalizedStyled(title, "sign_in.day", cardText);
  // Has to follow LocalizedStyled, which supplies the LocalizedText read here. Players count from
  // one: index 0, node "Day0", shows 1.
  title.GetComponent<LocalizedText>()->arg = std::to_string(index + 1);
  day.priceText =
      &ui_layout::Styled(kit::UiNode(card, "Amount", {{0.5f, 0}, {0, 34}, {190, 52}}), "", cardText);
  for (SceneObject* look : {&today, &taken, &check}) look->SetActive(false);
  // Go by what is assigned, not by the field names: `checkedImg` is the claimable overlay and `bg`
  // the claimed one.
  day.checkedImg = &today;
  day.bg = &taken;
  day.received = &check;
  Ref<Day> self = &day;
  // The kind of reward is copied in when the card is built: box days open the popup's path through
  // OpenBox, coin days go straight to GetReward.
  button.AddClickListener([self, box = config.box] {
    if (Day* d = self.Get()) box ? d->OpenBox() : d->GetReward();
  });
  panel.rewardsList.push_back(&day);
  return day;
}

void BuildBoxPopup(SceneObject& root, UISignInPanel& panel, const UiTheme& theme) {
  // A child of the root rather than of the window, so the fill and its shade cover the root's
  // whole area, not just the 960 x 1200 window.
  SceneObject& popup = kit::UiFill(root, names::LeafName(names::kSignInBox));
  kit::Picture(kit::UiFill(popup, "Shade"), "solid", theme.shade, /*raycast=*/true);
  SceneObject& bg = kit::UiNode(popup, "Bg", {kCentre, {}, {760, 760}});
  kit::Picture(bg, "signin_popup", Color::White(), /*raycast=*/true);
  ui_layout::LocalizedStyled(kit::UiNode(bg, "Title", {{0.5f, 1}, {0, -68}, {600, 110}}), "box.title",
                             theme.title);

  SceneObject& ball = kit::UiNode(bg, "Ball", {kCentre, {0, 40}, {240, 240}});
  UiImage& ballPicture = kit::Picture(ball, "ball_3");
  ballPicture.preserveAspect = true;
  ui_layout::LocalizedStyled(kit::UiNode(ball, "Text", {{0.5f, 0}, {0, -60}, {560, 80}}), "sign_in.new_ball",
                             theme.body);
  // Same place and size as the ball, so the two overlap whenever both are active; the panel gets a
  // handle to each.
  SceneObject& coins = kit::UiNode(bg, "Coins", {kCentre, {0, 40}, {240, 240}});
  kit::Picture(coins, "coin").preserveAspect = true;
  ui_layout::Styled(kit::UiNode(coins, "Text", {{0.5f, 0}, {0, -60}, {560, 80}}),
                    "X" + std::to_string(P::kSignInBoxCoins), theme.counter);

  SceneObject& claim =
      kit::UiNode(bg, names::LeafName(names::kSignInBoxClaim), {{0.5f, 0}, {0, 110}, {420, 150}});
  kit::Button(claim, "ui_button", "ui_button_pressed");
  ui_layout::LocalizedStyled(kit::UiNode(claim, "Text", {kCentre, {0, 8}, {360, 110}}), "sign_in.claim",
                             theme.bigButton);
  Ref<UISignInPanel> self = &panel;
  claim.GetComponent<UiButton>()->AddClickListener([self] {
    if (UISignInPanel* p = self.Get()) p->GetBoxReward();
  });

  panel.boxPanel = &popup;
  panel.boxBg = &bg;
  panel.rewardIcon = &ballPicture;
  panel.coinIcon = &coins;
  panel.bulletList = {Sprite::Named("ball_3"), Sprite::Named("ball_6")};
  // The same constant is printed in the caption above, which is written only once, so a different
  // amount must be set in both places.
  panel.tuning.boxCoins = P::kSignInBoxCoins;
  // The scene links the store's balls; until then the store shows the key the box writes
  // when it next initializes.
  panel.unlockList.resize(2);
  // Hidden separately from the root, so that showing the panel does not bring up the popup with
  // it.
  popup.SetActive(false);
}

}  // namespace

UISignInPanel& BuildSignIn(SceneObject& canvas, const UiTheme& theme) {
  SceneObject& win =
      ui_layout::WindowFrame(canvas, names::LeafName(names::kSignInPanel), "Win", "signin_window",
                             {960, 1200}, "sign_in.title", theme, kTitleFromTop);
  SceneObject& root = *win.Parent();
  auto& panel = root.AddComponent<UISignInPanel>();
  panel.win = &win;
  Ref<UISignInPanel> self = &panel;
  ui_layout::CloseButton(win, "CloseButton").AddClickListener([self] {
    if (UISignInPanel* p = self.Get()) p->UnActive();
  });

  // Four cards above, three below, both rows centred in the window.
  SceneObject& days = kit::UiNode(win, names::LeafName(names::kSignInDays), {kCentre, {0, -60}, {900, 760}});
  // Centred, four cards stand at x -330, -110, 110 and 330 and reach 430 either side, inside the
  // 450 of the 900-wide parent.
  const ui_layout::Row top{{0, 160}, {220, 0}, 4};
  const ui_layout::Row bottom{{0, -160}, {220, 0}, 3};
  // Index 4 becomes place 0 of the lower row. The rows hold seven cards; an eighth would ask for
  // place 3 of a row of three.
  for (int i = 0; i < static_cast<int>(P::kSignInDays.size()); ++i)
    BuildDay(days, panel, i,
             i < top.count ? top.At(static_cast<float>(i)) : bottom.At(static_cast<float>(i - top.count)),
             theme);

  SceneObject& tips = kit::UiNode(win, names::LeafName(names::kSignInTips), {kCentre, {}, {860, 90}});
  // The hint spans -515 to -425, below the lower cards, which end at -345 (-60 - 160 - 125), and
  // above the window's edge at -600.
  SceneObject& tipsText = kit::UiNode(tips, "Text", {kCentre, {0, -470}, {860, 90}});
  ui_layout::LocalizedStyled(tipsText, "sign_in.come_back", theme.hint);
  tips.SetActive(false);
  panel.tips = &tips;

  BuildBoxPopup(root, panel, theme);
  root.SetActive(false);
  return panel;
}

}  // namespace upshot

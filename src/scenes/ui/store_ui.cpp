#include "scenes/ui/store_ui.h"

#include "foundation/store_items.h"
#include "platform/render/animator.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "progression/skin.h"
#include "progression/ui_store_panel.h"
#include "scenes/scene_kit.h"
#include "scenes/ui/ui_layout.h"
#include "scenes/ui/ui_names.h"
#include "screens/rtl_flip.h"

#include <array>
#include <string>

namespace upshot {
namespace {

namespace names = ui_names;

// --- The cards and their prices ----------------------------------------------------------
// An ordinary level pays about 250 coins at first and more later (plus the victory's advert
// double, the sign-in and the tasks), and a level takes about a minute: the first skin comes
// after two or three levels, each later one a few levels after the last. Number 0 of each kind
// is the starting look. Skins 1 to 4 are also the prizes of the boss boxes of levels 10 to 40;
// balls 3 and 6 come from the sign-in's first two boxes, so they cost more. The grid shows the
// cards in this order; an item is its id, wherever it stands.

struct Card {
  StoreItem item;
  int price = 0;
};
constexpr std::array<Card, 5> kSkinCards{{{StoreItems::Skin(0), 0},
                                          {StoreItems::Skin(1), 600},
                                          {StoreItems::Skin(2), 1200},
                                          {StoreItems::Skin(3), 1800},
                                          {StoreItems::Skin(4), 2600}}};
constexpr std::array<Card, 7> kBallCards{{{StoreItems::Ball(0), 0},
                                          {StoreItems::Ball(1), 300},
                                          {StoreItems::Ball(2), 500},
                                          {StoreItems::Ball(3), 900},
                                          {StoreItems::Ball(4), 700},
                                          {StoreItems::Ball(5), 1000},
                                          {StoreItems::Ball(6), 1500}}};

// --- Layout, in canvas units on the 960 x 1500 window ---------------------------------------

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kWindowSize{960, 1500};
constexpr float kTitleFromTop = 68;  ///< in the header band
constexpr float kTitleY = kWindowSize.y / 2 - kTitleFromTop;
constexpr Vec2 kPreviewAt{0, 470}, kPreviewSize{260, 260};
constexpr float kTabY = 250;
constexpr Vec2 kTabSize{280, 100};
constexpr float kTabSpacing = 300;
// Four columns of cards; an item's cell holds its card and, below it, its advert button.
constexpr ui_layout::Grid kGrid{{0, -240}, {228, 380}, 4, 2};
constexpr Vec2 kCellSize{228, 380};
constexpr Vec2 kCardAt{0, 50}, kCardSize{220, 275};
constexpr Vec2 kPictureAt{0, 38}, kPictureSize{150, 150};
constexpr Vec2 kLockSize{72, 72};
constexpr Vec2 kButtonAt{0, -88}, kButtonSize{196, 66};
constexpr Vec2 kAdAt{0, -138}, kAdSize{224, 66};
constexpr Vec2 kAdGlyph{-78, 2};  ///< the advert glyph at the button's left end

UiLabel& ButtonLabel(SceneObject& button, Vec2 at, Vec2 size, std::string key, const UiTheme& theme) {
  TextStyle style = theme.badge;
  style.size = 34;
  return ui_layout::LocalizedStyled(kit::UiNode(button, "Text", {kCentre, at, size}), std::move(key), style);
}

SceneObject& BuildTab(SceneObject& window, std::string_view path, float x, std::string key,
                      const UiTheme& theme) {
  SceneObject& tab = kit::UiNode(window, std::string(names::Leaf(path)), {kCentre, {x, kTabY}, kTabSize});
  kit::Button(tab, "store_tab_inactive");
  tab.AddComponent<RtlFlip>();
  ButtonLabel(tab, {0, 4}, {260, 80}, std::move(key), theme).SetFontSize(44);
  return tab;
}

/// One item's cell at grid place `place`, in its locked look (the starting item unlocked),
/// under `list`. The cell is named by the item's store key, so its path names the item.
Skin& BuildItem(SceneObject& list, const Card& config, int place, const UiTheme& theme,
                AdBtnManager& adButtons) {
  const bool isSkin = config.item.kind == ItemKind::Skin;
  const int number = config.item.number;
  SceneObject& cell = kit::UiNode(list, config.item.Key(), {kCentre, kGrid.At(place), kCellSize});
  cell.AddComponent<RtlFlip>();  // the first item stands where reading starts
  auto& item = cell.AddComponent<Skin>();
  item.item = config.item;
  item.price = config.price;

  SceneObject& card = kit::UiNode(cell, "Card", {kCentre, kCardAt, kCardSize});
  item.card = &kit::Picture(card, "store_card_locked");
  item.cardLooks = {Sprite::Named("store_card_locked"), Sprite::Named("store_card_revealed"),
                    Sprite::Named("store_card_unlocked"), Sprite::Named("store_card_selected")};
  const std::string picture =
      isSkin ? "player_" + std::to_string(number) + "_idle0" : "ball_" + std::to_string(number);
  kit::Picture(
      kit::UiNode(card, "Picture", {kCentre, kPictureAt, isSkin ? kPictureSize : kPictureSize * 0.8f}),
      picture)
      .preserveAspect = true;
  SceneObject& lock = kit::UiNode(card, "Lock", {kCentre, kPictureAt, kLockSize});
  kit::Picture(lock, "store_lock");
  item.lockBtn = &lock;

  SceneObject& buy =
      kit::UiNode(card, std::string(names::Leaf(names::kItemBuy)), {kCentre, kButtonAt, kButtonSize});
  kit::Button(buy, "store_price_tag").AddClickListener([&item] { item.Buy(); });
  TextStyle priceStyle = theme.badge;
  priceStyle.size = 40;
  item.priceText =
      &ui_layout::Styled(kit::UiNode(buy, "Price", {kCentre, {30, 2}, {130, 60}}), "", priceStyle);
  item.priceBtn = &buy;

  SceneObject& select =
      kit::UiNode(card, std::string(names::Leaf(names::kItemSelect)), {kCentre, kButtonAt, kButtonSize});
  kit::Button(select, "ui_button").AddClickListener([&item] { item.SetSelected(); });
  ButtonLabel(select, {0, 3}, {180, 56}, "store.select", theme);
  item.selectBtn = &select;

  // The selected card carries its own check mark.
  SceneObject& selected = kit::UiNode(card, "Selected", {kCentre, kButtonAt, kButtonSize});
  UiLabel& selectedText = ButtonLabel(selected, {0, 3}, {190, 56}, "store.selected", theme);
  selectedText.color = theme.cream;
  selectedText.outline = true;
  item.selectedBtn = &selected;

  SceneObject& ad = kit::UiNode(cell, std::string(names::kItemAd), {kCentre, kAdAt, kAdSize});
  ui_layout::AdvertButton(ad, "settle_btn_claim", kAdGlyph, adButtons).AddClickListener([&item] {
    item.ViewAd();
  });
  ButtonLabel(ad, {26, 3}, {166, 56}, "store.watch_ad", theme).SetFontSize(30);
  item.adBtn = &ad;

  // The look the scene gives: locked, or for the starting item unlocked (its key is never
  // written, and it is selected when nothing else is).
  const bool starting = number == 0;
  buy.SetActive(!starting);
  ad.SetActive(!starting);
  lock.SetActive(!starting);
  select.SetActive(starting);
  selected.SetActive(false);
  if (starting) item.card->sprite = item.cardLooks[static_cast<size_t>(Skin::Look::Unlocked)];
  return item;
}

template <size_t N>
SceneObject& BuildList(SceneObject& window, std::vector<Ref<Skin>>& items, std::string_view path,
                       const std::array<Card, N>& cards, const UiTheme& theme, AdBtnManager& adButtons) {
  SceneObject& list = kit::UiNode(window, std::string(names::Leaf(path)), {kCentre, {}, kWindowSize});
  for (size_t i = 0; i < N; ++i)
    items.push_back(&BuildItem(list, cards[i], static_cast<int>(i), theme, adButtons));
  return list;
}

void BuildPreview(SceneObject& window, UIStorePanel& panel) {
  SceneObject& preview = kit::UiNode(window, std::string(names::Leaf(names::kStorePreview)),
                                     {kCentre, kPreviewAt, kPreviewSize});
  kit::Picture(preview, "player_0_idle0").preserveAspect = true;
  auto& animator = preview.AddComponent<Animator>();
  for (const Card& card : kSkinCards) {
    const int s = card.item.number;
    const std::string base = "player_" + std::to_string(s) + "_idle";
    animator.states.push_back({"SkinNum", s, {Sprite::Named(base + "0"), Sprite::Named(base + "1")}, 2.5f});
  }
  panel.modelAni = &animator;
}

}  // namespace

UIStorePanel& BuildStore(SceneObject& canvas, const UiTheme& theme, AdBtnManager& adButtons) {
  SceneObject& window =
      ui_layout::WindowFrame(canvas, std::string(names::Leaf(names::kStorePanel)), "Window", "store_window",
                             kWindowSize, "store.title", theme, kTitleFromTop);
  window.GetTransform().SetLocalScale({1, 1, 1});  // the store opens at once, without a pop
  SceneObject& root = *window.Parent();
  auto& panel = root.AddComponent<UIStorePanel>();
  SceneObject& close = kit::UiNode(window, std::string(names::Leaf(names::kStoreClose)),
                                   {kCentre, {400, kTitleY}, {110, 110}});
  UiButton& closeButton = kit::Button(close, "ui_button_round");
  closeButton.isBack = true;
  closeButton.AddClickListener([&panel] { panel.UnActive(); });
  kit::Picture(kit::UiNode(close, "Icon", {kCentre, {}, {64, 64}}), "icon_close");

  BuildPreview(window, panel);
  SceneObject& skinTab = BuildTab(window, names::kStoreSkinTab, -kTabSpacing / 2, "store.skins", theme);
  SceneObject& ballTab = BuildTab(window, names::kStoreBallTab, kTabSpacing / 2, "store.balls", theme);
  skinTab.GetComponent<UiButton>()->AddClickListener([&panel] { panel.ChangeTab(true); });
  ballTab.GetComponent<UiButton>()->AddClickListener([&panel] { panel.ChangeTab(false); });
  panel.tabList = {skinTab.GetComponent<UiImage>(), ballTab.GetComponent<UiImage>()};
  panel.tabSprite = {Sprite::Named("store_tab_active"), Sprite::Named("store_tab_inactive")};
  skinTab.GetComponent<UiImage>()->sprite = panel.tabSprite[0];

  panel.skinScroll = &BuildList(window, panel.skinList, names::kStoreSkinList, kSkinCards, theme, adButtons);
  SceneObject& balls = BuildList(window, panel.ballList, names::kStoreBallList, kBallCards, theme, adButtons);
  balls.SetActive(false);
  panel.ballScroll = &balls;
  root.SetActive(false);
  return panel;
}

}  // namespace upshot

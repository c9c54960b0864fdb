// The skin store and the coin offer in the real "Main" scene: buying with and without enough
// coins, the looks an item takes from its key, selecting skins and balls onto the character,
// and the unlock by advert.

#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "foundation/wallet.h"
#include "level/coin_manager.h"
#include "platform/audio/audio_device.h"
#include "platform/physics/physics_world.h"
#include "platform/render/animator.h"
#include "platform/ui/ui_button.h"
#include "progression/skin.h"
#include "progression/ui_store_panel.h"
#include "progression/ui_view_ad_panel.h"
#include "run/player_projectile.h"
#include "scenes/main_templates.h"
#include "scenes/ui/ui_names.h"
#include "screens/ui_mrg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/main_scene_rig.h"

namespace upshot {
namespace {

namespace names = ui_names;

class StoreTest : public MainSceneRig {
 protected:
  StoreTest() { engine.GetServices().audio = &audio; }
  // The device goes before the engine that reaches it.
  ~StoreTest() override { engine.GetServices().audio = nullptr; }

  /// Loads "Main" with these stored values and opens the store (its first frame runs).
  void OpenStore(const std::map<std::string, int>& stored = {}) {
    for (const auto& [key, value] : stored) store.SetInt(key, value);
    LoadMain();
    Store().Active();
    Frame();
    ASSERT_TRUE(Store().Initialized());
    audio.ClearPlayed();
  }
  UIStorePanel& Store() { return *engine.FindComponent<UIMrg>()->Get<UIStorePanel>(); }
  UIViewAdPanel& Offer() {
    return *engine.ActiveScene()->Find(names::kViewAdPanel)->GetComponent<UIViewAdPanel>();
  }
  bool OfferShown() { return Offer().Owner().ActiveSelf(); }
  Skin& Item(bool isSkin, int position) {
    return *(isSkin ? Store().skinList : Store().ballList).at(position);
  }
  /// The path of a part of an item: its card is named by its key.
  std::string PathOf(bool isSkin, int number, std::string_view part) {
    const StoreItem item = isSkin ? StoreItems::Skin(number) : StoreItems::Ball(number);
    return std::string(isSkin ? names::kStoreSkinList : names::kStoreBallList) + "/" + item.Key() + "/" +
           std::string(part);
  }
  int Stored(std::string_view key) { return Prefs::GetInt(key, -1); }
  /// Fires one shot from the running attempt and returns the template of the bullet it made.
  const Template* FiredBullet() {
    const Vec2 field{engine.ScreenSize().x * 0.5f, engine.ScreenSize().y * 0.35f};
    engine.GetInput().PointerDown(field);
    Frame();
    engine.GetInput().PointerUp(field);
    Frame();
    for (PlayerProjectile* bullet : engine.FindComponents<PlayerProjectile>())
      if (bullet->Owner().ActiveInHierarchy()) return bullet->Owner().SourceTemplate();
    return nullptr;
  }

  SilentAudioDevice audio;
};

TEST_F(StoreTest, BuyingSpendsThePriceOnlyWhenTheBalanceCoversIt) {
  OpenStore({{"TotalCoin", 599}});
  const Skin& item = Item(true, 1);
  ASSERT_EQ(item.price, 600);
  Tap(PathOf(true, 1, names::kItemBuy));
  EXPECT_TRUE(OfferShown());
  EXPECT_EQ(Wallet::Coins(), 599);
  EXPECT_EQ(Stored("Skin1"), -1);
  EXPECT_EQ(item.CurrentLook(), Skin::Look::Locked);
  EXPECT_EQ(TakeSoundNames(), std::vector<std::string>{"Active"});

  Offer().UnActive();
  Frames(40);
  Wallet::Credit(1);
  audio.ClearPlayed();
  Tap(PathOf(true, 1, names::kItemBuy));
  EXPECT_FALSE(OfferShown());
  EXPECT_EQ(Wallet::Coins(), 0);
  EXPECT_EQ(Stored("TotalCoin"), 0);
  EXPECT_EQ(Stored("Skin1"), 1);
  EXPECT_EQ(item.CurrentLook(), Skin::Look::Unlocked);
  EXPECT_EQ(TakeSoundNames(), std::vector<std::string>{"Buy"});
  // Bought, not selected: the starting skin stays on the character.
  EXPECT_EQ(Store().selectedSkin.Get(), &Item(true, 0));
  EXPECT_EQ(Stored("NowSkin"), 0);
  EXPECT_EQ(P().skinIndex, 0);
}

TEST_F(StoreTest, ASecondPressOnABoughtItemChargesNothing) {
  OpenStore();
  Skin& item = Item(false, 1);
  Wallet::Credit(2 * item.price);
  item.Buy();
  item.Buy();
  EXPECT_EQ(Wallet::Coins(), item.price);
}

TEST_F(StoreTest, ClosingTheOfferLeavesEverythingAsItWas) {
  OpenStore({{"TotalCoin", 50}});
  Tap(std::string(names::kStoreBallTab));
  audio.ClearPlayed();
  Tap(PathOf(false, 6, names::kItemBuy));
  ASSERT_TRUE(OfferShown());
  Tap(std::string(names::kViewAdClose));
  Frames(40);  // the window pops out over half a second
  EXPECT_FALSE(OfferShown());
  EXPECT_EQ(Wallet::Coins(), 50);
  EXPECT_EQ(Item(false, 6).CurrentLook(), Skin::Look::Locked);
  EXPECT_EQ(TakeSoundNames(), (std::vector<std::string>{"Active", "UnActive"}));
}

TEST_F(StoreTest, EachItemLooksAsItsKeySays) {
  // The boss box reveals Skin2 (0) and the sign-in's first box unlocks Ball3 (1); Skin3 was
  // bought and selected earlier.
  OpenStore({{"Skin2", 0}, {"Ball3", 1}, {"Skin3", 1}, {"NowSkin", 3}});
  EXPECT_EQ(Item(true, 0).CurrentLook(), Skin::Look::Unlocked);
  EXPECT_EQ(Item(true, 1).CurrentLook(), Skin::Look::Locked);
  EXPECT_EQ(Item(true, 2).CurrentLook(), Skin::Look::Revealed);
  EXPECT_EQ(Item(true, 3).CurrentLook(), Skin::Look::Selected);
  EXPECT_EQ(Item(false, 0).CurrentLook(), Skin::Look::Selected);
  EXPECT_EQ(Item(false, 3).CurrentLook(), Skin::Look::Unlocked);
  EXPECT_EQ(Item(false, 3).Key(), "Ball3");
  EXPECT_EQ(Item(true, 2).Owner().Name(), "Skin2");
  // The preview starts on the stored skin, not the animator's first.
  EXPECT_EQ(Store().modelAni->GetInteger("SkinNum"), 3);
  EXPECT_EQ(P().skinIndex, 3);
  // A revealed item is bought like any other.
  Wallet::Credit(Item(true, 2).price);
  Tap(PathOf(true, 2, names::kItemBuy));
  EXPECT_EQ(Item(true, 2).CurrentLook(), Skin::Look::Unlocked);
  EXPECT_EQ(Stored("Skin2"), 1);
}

TEST_F(StoreTest, SelectingASkinDressesTheCharacterAndThePreview) {
  OpenStore({{"Skin4", 1}});
  Tap(PathOf(true, 4, names::kItemSelect));
  EXPECT_EQ(Item(true, 4).CurrentLook(), Skin::Look::Selected);
  EXPECT_EQ(Item(true, 0).CurrentLook(), Skin::Look::Unlocked);
  EXPECT_EQ(Store().modelAni->GetInteger("SkinNum"), 4);
  EXPECT_EQ(P().skinIndex, 4);
  EXPECT_EQ(P().actionType, ActionType::Idle);
  EXPECT_EQ(Stored("NowSkin"), 4);
  // The selected item selected again keeps everything, with its click.
  audio.ClearPlayed();
  Item(true, 4).SetSelected();
  EXPECT_EQ(Store().selectedSkin.Get(), &Item(true, 4));
  EXPECT_EQ(Store().modelAni->GetInteger("SkinNum"), 4);
  EXPECT_EQ(Stored("NowSkin"), 4);
  EXPECT_EQ(TakeSoundNames(), std::vector<std::string>{"Click"});
  // The next load of the scene starts on it.
  LoadMain();
  EXPECT_EQ(P().skinIndex, 4);
}

TEST_F(StoreTest, TheSelectedBallIsWhatTheCharacterFires) {
  OpenStore({{"Ball5", 1}});
  Tap(std::string(names::kStoreBallTab));
  EXPECT_FALSE(Store().skinScroll->ActiveSelf());
  Tap(PathOf(false, 5, names::kItemSelect));
  EXPECT_EQ(Stored("NowBall"), 5);
  Tap(std::string(names::kStoreClose));
  StartAttempt();
  EXPECT_EQ(FiredBullet(), &Templates().bullets[5]);
  // A second attempt and a reload of the scene keep the ball.
  LoadMain();
  StartAttempt();
  EXPECT_EQ(FiredBullet(), &Templates().bullets[5]);
}

TEST_F(StoreTest, AWatchedAdvertUnlocksTheItemItWasAskedFor) {
  UseAdNetwork();
  OpenStore();
  Frames(60);  // the first rewarded advert loads
  Tap(std::string(names::kStoreBallTab));
  Tap(PathOf(false, 2, names::kItemAd));
  ASSERT_EQ(Store().unlockObj.Get(), &Item(false, 2));
  EXPECT_EQ(Item(false, 2).CurrentLook(), Skin::Look::Locked) << "nothing before the reward";
  Frames(60 * 7);  // the advert plays to its end and closes
  EXPECT_EQ(Stored("Ball2"), 1);
  EXPECT_EQ(Item(false, 2).CurrentLook(), Skin::Look::Unlocked);
  EXPECT_EQ(Item(false, 3).CurrentLook(), Skin::Look::Locked);
  EXPECT_EQ(Wallet::Coins(), 0);
  // Unlocked for good: the next load shows it so.
  LoadMain();
  Store().Active();
  Frame();
  EXPECT_EQ(Item(false, 2).CurrentLook(), Skin::Look::Unlocked);
}

TEST_F(StoreTest, WithoutAReadyAdvertTheAdvertButtonsWaitAndUnlockNothing) {
  UseAdNetwork(/*fillRate=*/0);
  OpenStore({{"TotalCoin", 5}});
  Frames(60);  // the first load fails
  Tap(std::string(names::kStoreBallTab));
  Tap(PathOf(false, 4, names::kItemAd));
  EXPECT_FALSE(Store().unlockObj);
  Tap(PathOf(false, 4, names::kItemBuy));
  ASSERT_TRUE(OfferShown());
  Frames(40);
  for (std::string path : {PathOf(false, 4, names::kItemAd), PathOf(true, 1, names::kItemAd),
                           std::string(names::kViewAdWatch)}) {
    SceneObject* button = engine.ActiveScene()->Find(path);
    ASSERT_NE(button, nullptr) << path;
    EXPECT_FALSE(button->GetComponent<UiButton>()->interactable) << path;
    EXPECT_TRUE(engine.ActiveScene()->Find(path + "/FailWait")->ActiveSelf()) << path;
  }
  Tap(std::string(names::kViewAdWatch));
  Frames(60 * 7);
  EXPECT_EQ(Wallet::Coins(), 5);
  EXPECT_EQ(Item(false, 4).CurrentLook(), Skin::Look::Locked);
  EXPECT_TRUE(OfferShown()) << "the offer stays open";
}

TEST_F(StoreTest, TheOffersAdvertPaysOneViewsCoinsAndClosesIt) {
  UseAdNetwork();
  OpenStore({{"TotalCoin", 5}});
  Frames(60);
  Tap(PathOf(true, 3, names::kItemBuy));
  ASSERT_TRUE(OfferShown());
  Tap(std::string(names::kViewAdWatch));
  Frames(60 * 7);
  EXPECT_EQ(Wallet::Coins(), 5 + CoinManager::kAdCoinReward);
  EXPECT_EQ(Stored("TotalCoin"), 5 + CoinManager::kAdCoinReward);
  EXPECT_FALSE(OfferShown());
  EXPECT_EQ(Item(true, 3).CurrentLook(), Skin::Look::Locked) << "the coins buy nothing by themselves";
}

// A card is its item wherever the grid puts it: with the balls' grid turned by one place (the
// first card moved to the end), the saved purchase and selection still find their own balls,
// and a purchase writes the bought ball's own key.
TEST_F(StoreTest, ReorderingTheGridRemapsNoPurchase) {
  for (const auto& [key, value] :
       std::map<std::string, int>{{"Ball3", 1}, {"NowBall", 3}, {"TotalCoin", 1000}})
    store.SetInt(key, value);
  LoadMain();
  std::vector<Ref<Skin>>& balls = Store().ballList;
  std::rotate(balls.begin(), balls.begin() + 1, balls.end());
  SceneObject& first = balls.back()->Owner();
  SceneObject* list = first.Parent();
  first.SetParent(nullptr);
  first.SetParent(list);
  ASSERT_EQ(first.SiblingIndex(), 6);
  Store().Active();
  Frame();

  auto card = [&](int number) -> Skin& {
    for (const Ref<Skin>& entry : balls)
      if (entry->Number() == number) return *entry;
    throw std::out_of_range("no ball card " + std::to_string(number));
  };
  EXPECT_EQ(card(3).CurrentLook(), Skin::Look::Selected);
  EXPECT_EQ(card(0).CurrentLook(), Skin::Look::Unlocked);
  for (int number : {1, 2, 4, 5, 6}) EXPECT_EQ(card(number).CurrentLook(), Skin::Look::Locked) << number;
  Tap(std::string(names::kStoreBallTab));
  Tap(PathOf(false, 5, names::kItemBuy));
  EXPECT_EQ(Stored("Ball5"), 1);
  EXPECT_EQ(Stored("Ball4"), -1);
  EXPECT_EQ(Wallet::Coins(), 1000 - card(5).price);
  Tap(PathOf(false, 5, names::kItemSelect));
  EXPECT_EQ(Stored("NowBall"), 5);
}

TEST_F(StoreTest, AStoredSelectionOutsideTheListsSelectsTheFirstItems) {
  OpenStore({{"NowSkin", 9}, {"NowBall", -1}});
  EXPECT_EQ(Store().selectedSkin.Get(), &Item(true, 0));
  EXPECT_EQ(Store().selectedBall.Get(), &Item(false, 0));
  EXPECT_EQ(Item(true, 0).CurrentLook(), Skin::Look::Selected);
  EXPECT_EQ(P().skinIndex, 0);
}

}  // namespace
}  // namespace upshot

// The upgrades through the real scene: prices that grow with the level, "Max", the badge's
// rule, the labels in the four languages, and a bought level in the next run.

#include "foundation/common.h"
#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "foundation/wallet.h"
#include "progression/progression_rig.h"
#include "progression/upgrade_tips.h"
#include "run/player.h"
#include "screens/ui_main_panel.h"
#include "screens/ui_mrg.h"
#include "services/localization.h"

namespace upshot {
namespace {

// Levels and coins live in the stored keys. A test that writes them directly must restart or call
// Init() before it reads an entry's labels or price.
class UpgradeTest : public ProgressionRig {
 protected:
  UpgradeTest() { Restart(); }
  /// The HUD, hidden on the start screen.
  UIMainPanel& Hud() { return *engine.FindComponent<UIMrg>()->Get<UIMainPanel>(); }
};

// No level is stored yet, so each entry falls back to level 1, where the price equals one
// upgradePrice.
TEST_F(UpgradeTest, AFreshGameShowsEveryEntryAtLevelOneForItsPrice) {
  OpenUpgrades();
  for (std::string_view name : {StoreKey::Jump, StoreKey::Bullet, StoreKey::Health}) {
    Upgrade& u = UpgradeNamed(name);
    EXPECT_EQ(u.levelText->Text(), "Level 1") << name;
    EXPECT_EQ(u.price, u.upgradePrice) << name;
    EXPECT_TRUE(u.upgradeBtn->interactable) << name;
  }
}

// A step costs upgradePrice times the current level: 100 * 3 = 300 leaves 700 of the 1000 coins,
// and level 4 then asks 400.
TEST_F(UpgradeTest, FromLevelThreeAtPriceOneHundredAStepCostsThreeHundredAndTheNextRunHasIt) {
  Prefs::SetInt(StoreKey::Jump, 3);
  Prefs::SetInt(StoreKey::Bullet, 5);
  Prefs::SetInt(StoreKey::TotalCoin, 1000);
  Restart();
  OpenUpgrades();
  // The test sets its own base price so the sums don't depend on the scene's. Init() must follow,
  // since it works out the price and label from the new base.
  UpgradeNamed(StoreKey::Jump).upgradePrice = 100;
  UpgradeNamed(StoreKey::Jump).Init();
  EXPECT_EQ(UpgradeNamed(StoreKey::Jump).priceText->Text(), "300");
  TapUpgrade(StoreKey::Jump);
  EXPECT_EQ(Wallet::Coins(), 700);
  EXPECT_EQ(Prefs::GetInt(StoreKey::Jump, 1), 4);
  EXPECT_EQ(UpgradeNamed(StoreKey::Jump).levelText->Text(), "Level 4");
  EXPECT_EQ(UpgradeNamed(StoreKey::Jump).priceText->Text(), "400");
  // Level 4 gives 4 / 10 + 10 = 10.4, already applied to the player without a restart.
  EXPECT_FLOAT_EQ(P().jumpForce, 4.0f / 10 + 10) << "the next run jumps with the new level";

  UpgradeNamed(StoreKey::Bullet).upgradePrice = 100;
  UpgradeNamed(StoreKey::Bullet).Init();
  const int bulletsBefore = Hud().MaxBulletCount();
  // The step from level 5 costs 500, which takes the 700 coins to 200.
  TapUpgrade(StoreKey::Bullet);  // level 5 to 6: one more bullet every third level
  EXPECT_EQ(Wallet::Coins(), 200);
  EXPECT_EQ(Hud().MaxBulletCount(), bulletsBefore + 1);
  EXPECT_EQ(Hud().BulletCount(), Hud().MaxBulletCount()) << "the next run starts full";

  TapUpgrade(StoreKey::Jump);  // 400 with 200 held
  EXPECT_EQ(Wallet::Coins(), 200) << "too few coins buy nothing";
  EXPECT_EQ(Prefs::GetInt(StoreKey::Jump, 1), 4);
}

TEST_F(UpgradeTest, TheTopLevelShowsMaxAndNoLongerCountsForTheBadge) {
  Prefs::SetInt(StoreKey::TotalCoin, 100000);
  Restart();
  OpenUpgrades();
  Upgrade& health = UpgradeNamed(StoreKey::Health);
  // Starting one level below the top lets a single tap reach it, whatever maxLevel is. Init() then
  // makes the entry read the level just written.
  Prefs::SetInt(StoreKey::Health, health.maxLevel - 1);
  health.Init();
  TapUpgrade(StoreKey::Health);
  EXPECT_EQ(Prefs::GetInt(StoreKey::Health, 1), health.maxLevel);
  EXPECT_EQ(health.priceText->Text(), "Max");
  EXPECT_FALSE(health.upgradeBtn->interactable);
  EXPECT_FALSE(health.tips->ActiveSelf());
  const int coins = Wallet::Coins();
  // Calling the method directly goes round the disabled button, so the refusal has to come from
  // UpgradeLevel() itself.
  health.UpgradeLevel();
  EXPECT_EQ(Wallet::Coins(), coins) << "nothing is sold past the top";

  // The badge: some entry below its top that the coins reach.
  SceneObject& badgeObject = engine.ActiveScene()->CreateObject("Badge");
  // This badge is built by hand with its own list, so only the entries put in that list decide
  // whether it shows.
  auto& tips = engine.ActiveScene()->CreateObject("UpgradeButton").AddComponent<UpgradeTips>();
  tips.tips = &badgeObject;
  tips.upgradeList = {&health};
  tips.IsShowTips();
  EXPECT_FALSE(badgeObject.ActiveSelf()) << "an entry at its top never shows the badge";
  tips.upgradeList.push_back(&UpgradeNamed(StoreKey::Jump));
  const int jumpStep = UpgradeNamed(StoreKey::Jump).price;
  // The limit is tested from both sides: one coin short hides the badge, the exact price shows it.
  // IsShowTips() is called again after each change of the stored coins.
  for (const auto& [held, shown] : {std::pair{jumpStep - 1, false}, std::pair{jumpStep, true}}) {
    Prefs::SetInt(StoreKey::TotalCoin, held);
    tips.IsShowTips();
    EXPECT_EQ(badgeObject.ActiveSelf(), shown) << held;
  }
}

TEST_F(UpgradeTest, TheUpgradesButtonsBadgeFollowsTheCoinsAndHidesWhileThePanelIsOpen) {
  const std::string badge = std::string(ui_names::kUpgradeButton) + "/Badge";
  // With no sign-in claimed, each load opens that panel by itself. It has to be closed before the
  // start screen and its badge can be checked.
  CloseSignIn();
  EXPECT_FALSE(IsOpen(badge)) << "no coins, no badge";
  Prefs::SetInt(StoreKey::TotalCoin, 100);  // the bullets' first step
  Restart();
  CloseSignIn();
  EXPECT_TRUE(IsOpen(badge)) << "shown once the start screen is in";
  Tap(std::string(ui_names::kUpgradeButton));
  EXPECT_TRUE(IsOpen(ui_names::kUpgradePanel));
  EXPECT_FALSE(IsOpen(badge)) << "hidden while the upgrades are open";
  // The 100 coins pay for exactly one step and leave zero, so the badge must stay hidden after the
  // panel closes.
  TapUpgrade(StoreKey::Bullet);
  EXPECT_EQ(Wallet::Coins(), 0);
  Tap(std::string(ui_names::kUpgradePanel) + "/CloseButton");
  EXPECT_FALSE(IsOpen(ui_names::kUpgradePanel));
  EXPECT_FALSE(IsOpen(badge)) << "nothing affordable is left";
}

TEST_F(UpgradeTest, AChangeOfLanguageWithTheListOpenRelabelsLevelsAndMax) {
  Prefs::SetInt(StoreKey::Jump, 12);
  // A stored level above maxLevel is treated like the top one and shows the word for the maximum
  // instead of a price.
  Prefs::SetInt(StoreKey::Health, 1000);  // past the top: "Max"
  Restart();
  OpenUpgrades();
  Localization& language = *engine.FindComponent<Localization>();
  const struct {
    const char* language;
    const char* level;
    const char* max;
  } cases[] = {{"Arabic", "المستوى 12", "الأقصى"},
               {"Chinese", "等级 12", "满级"},
               {"ChineseTraditional", "等級 12", "滿級"},
               {"English", "Level 12", "Max"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // The list is neither reopened nor initialised again, so the entries must relabel themselves
    // within the one frame that follows.
    language.ChangeLanguage(c.language);
    Frame();
    EXPECT_EQ(UpgradeNamed(StoreKey::Jump).levelText->Text(), c.level);
    EXPECT_EQ(UpgradeNamed(StoreKey::Health).priceText->Text(), c.max);
    // The expected text comes from the entry's own price through the game's number formatter, so
    // it must be the same in all four languages.
    EXPECT_EQ(UpgradeNamed(StoreKey::Jump).priceText->Text(),
              Common::GetStrByIntger(UpgradeNamed(StoreKey::Jump).price))
        << "a price is no text to translate";
  }
}

}  // namespace
}  // namespace upshot

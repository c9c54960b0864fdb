// The seven-day sign-in through the real scene: one claim per day of the device's clock, the
// row advancing one entry per claim whatever the days between, and the boxes.

#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "foundation/wallet.h"
#include "progression/progression_rig.h"
#include "progression/skin.h"
#include "progression/ui_store_panel.h"
#include "screens/ui_mrg.h"

#include <algorithm>

namespace upshot {
namespace {

using Days = std::vector<int>;

// Each test starts from a loaded scene, because the constructor restarts the game. The tests
// change the clock or the stored keys and then restart, so the panel meets the new state as a
// fresh launch would.
class SignInTest : public ProgressionRig {
 protected:
  SignInTest() { Restart(); }

  /// Claims today's entry on `date` after a restart, taking the box popup's reward if one opens.
  void ClaimOn(const std::string& date) {
    SetDay(date);
    Restart();
    OpenSignIn();
    // Claimable() lists zero-based places in the row. Exactly one must be due before front() is
    // read. A failed ASSERT leaves only this helper, so the calling test would carry on.
    const Days today = Claimable();
    ASSERT_EQ(today.size(), 1u) << date;
    TapDay(today.front());
    // Coin days pay on the tap itself. Only a box day opens this popup, and its reward must be
    // taken before the next date is set.
    if (SignIn().boxPanel->ActiveSelf()) {
      Tap(std::string(ui_names::kSignInBoxClaim));
      Frames(40);
    }
  }
};

TEST_F(SignInTest, AClaimTodayLeavesNothingClaimableUntilTomorrowAcrossARestart) {
  EXPECT_TRUE(IsOpen(ui_names::kSignInPanel)) << "after loading, a new day opens the sign-in by itself";
  OpenSignIn();
  EXPECT_EQ(Claimable(), Days{0}) << "a first run offers the first entry";
  EXPECT_EQ(Find(DayPath(2) + "/DayText").GetComponent<UiLabel>()->Text(), "Day 3");
  EXPECT_EQ(DayAt(1).priceText->Text(), "X200");
  TapDay(0);
  EXPECT_EQ(Wallet::Coins(), 100);
  EXPECT_EQ(Prefs::GetInt(StoreKey::SignNum, 0), 1);
  EXPECT_EQ(Prefs::GetString(StoreKey::LastTime), "12/23/2026");
  // Daily task keys are the task's name followed by the date as month/day/year.
  EXPECT_EQ(Prefs::GetInt("LoginTask12/23/2026", 0), 1) << "a coin day counts towards the sign-in task";
  TapDay(0);
  EXPECT_EQ(Wallet::Coins(), 100) << "the entry is taken";

  Restart();
  EXPECT_FALSE(IsOpen(ui_names::kSignInPanel)) << "today's sign-in is taken: loading opens nothing";
  OpenSignIn();
  EXPECT_EQ(Claimable(), Days{});
  EXPECT_TRUE(ShownTaken(0)) << "today's claim shows as taken, not the next entry as due";
  TapDay(1);
  EXPECT_TRUE(SignIn().tips->ActiveSelf()) << "a press on an entry not due says so";
  Frames(40);
  EXPECT_FALSE(SignIn().tips->ActiveSelf());
  EXPECT_EQ(Wallet::Coins(), 100);
  EXPECT_EQ(Prefs::GetInt(StoreKey::SignNum, 0), 1);

  // One day later the count of 1 makes place 1 due, while place 0 still shows as taken.
  SetDay("2026-12-24");
  Restart();
  EXPECT_TRUE(IsOpen(ui_names::kSignInPanel));
  EXPECT_EQ(Claimable(), Days{1});
  EXPECT_TRUE(ShownTaken(0));
}

// At 60 frames a second nine frames last 150 ms. The claim and the close must both survive a press
// and release that fall in different frames.
TEST_F(SignInTest, AFingerHeldAsLongAsAPhonesTapClaimsAndCloses) {
  // A phone's tap lasts about 150 ms: several frames between the press and the release.
  constexpr int kPhoneTapFrames = 9;
  OpenSignIn();
  Hold(DayPath(0), kPhoneTapFrames);
  Frames(5);
  EXPECT_EQ(Wallet::Coins(), 100);
  EXPECT_TRUE(ShownTaken(0));
  Hold(ui_names::kSignInClose, kPhoneTapFrames);
  Frames(40);
  EXPECT_FALSE(IsOpen(ui_names::kSignInPanel));
}

TEST_F(SignInTest, TheClaimableEntrySaysClaimAndPulsesUntilTaken) {
  OpenSignIn();
  // ActiveInHierarchy also counts a badge under a hidden parent as not shown, and an entry without
  // a badge reads as false.
  auto badgeShown = [&](int i) {
    SceneObject* badge = DayAt(i).claimBadge.Get();
    return badge && badge->ActiveInHierarchy();
  };
  ASSERT_TRUE(badgeShown(0)) << "a fresh install's first screen shows how to claim";
  EXPECT_EQ(Find(DayPath(0) + "/Claimable/Claim/Text").GetComponent<UiLabel>()->Text(), "Claim");
  for (int i = 1; i < 7; ++i) EXPECT_FALSE(badgeShown(i)) << "day " << i + 1 << " is not due";
  Transform& badge = DayAt(0).claimBadge->GetTransform();
  // The scale is sampled after every frame for its smallest and largest value, so the check
  // doesn't depend on where in the pulse it begins.
  float smallest = badge.LocalScale().x, largest = smallest;
  for (int f = 0; f < 90; ++f) {
    Frames(1);
    smallest = std::min(smallest, badge.LocalScale().x);
    largest = std::max(largest, badge.LocalScale().x);
  }
  EXPECT_GT(largest - smallest, 0.08f) << "it pulses";
  TapDay(0);
  EXPECT_FALSE(badgeShown(0));
  // Stopping the pulse halfway is not enough: the scale must be put back to exactly 1.
  EXPECT_EQ(badge.LocalScale().x, 1) << "at rest once taken";
}

TEST_F(SignInTest, TheNextClaimTakesTheNextEntryWhateverTheDaysBetween) {
  // The pairs cover a gap of four days, the end of a month and the end of a year. In each, one
  // claim has been made, so place 1 is due however the dates differ.
  const struct {
    const char* first;
    const char* next;
  } cases[] = {{"2026-12-23", "2026-12-27"}, {"2026-01-31", "2026-02-01"}, {"2026-12-31", "2027-01-01"}};
  for (const auto& c : cases) {
    // A fresh store drops the last case's count and date. ClaimOn restarts before it reads them.
    store = MemoryStore();
    ClaimOn(c.first);
    SetDay(c.next);
    Restart();
    OpenSignIn();
    EXPECT_EQ(Claimable(), Days{1}) << c.first << " then " << c.next;
  }
}

TEST_F(SignInTest, AWeekOfClaimsGivesBothBallsAndStartsTheRowAgain) {
  const char* week[] = {"2026-12-01", "2026-12-02", "2026-12-03", "2026-12-04",
                        "2026-12-05", "2026-12-06", "2026-12-07"};
  for (const char* date : week) ClaimOn(date);
  EXPECT_EQ(Prefs::GetInt(StoreKey::SignNum, 0), 7);
  EXPECT_EQ(Prefs::GetInt("Ball3", 0), 1) << "the first box";
  EXPECT_EQ(Prefs::GetInt("Ball6", 0), 1) << "the second box";
  EXPECT_EQ(Prefs::GetInt(StoreKey::BoxCount, 0), 2);
  // No restart follows the last claim, so the open store has to learn of the unlock within the
  // same session.
  const Skin& ball = *engine.FindComponent<UIMrg>()->Get<UIStorePanel>()->ballList[6];
  EXPECT_FALSE(ball.lockBtn->ActiveSelf()) << "the store shows the box's ball unlocked at once";
  EXPECT_EQ(Wallet::Coins(), 100 + 200 + 300 + 400 + 500) << "ball boxes give no coins";
  EXPECT_EQ(Prefs::GetInt("LoginTask12/03/2026", 0), 0)
      << "a box day does not count towards the sign-in task";

  SetDay("2026-12-08");
  Restart();
  OpenSignIn();
  // The place due is the count modulo the row's length: 7 % 7 = 0.
  EXPECT_EQ(Claimable(), Days{0}) << "after seven claims the first entry is due again";
}

// A coin box left unclaimed (the game quit over it) is still there at the next start, and is
// paid once, whenever it is taken.
TEST_F(SignInTest, ALaterBoxGivesItsCoinsOnlyWhenTakenAndWaitsForIt) {
  // The first pass quits with the box still open, the second takes it before the restart. Both
  // must end with 1500 coins.
  for (bool taken : {false, true}) {
    store = MemoryStore();
    // Nine claims so far: the tenth is the row's first box day again, with both balls given.
    Prefs::SetInt(StoreKey::SignNum, 9);
    // With both balls already given, the box pays coins and shows the coin icon in place of the
    // ball's. The count of 9 puts the row at 9 % 7 = 2.
    Prefs::SetInt(StoreKey::BoxCount, 2);
    Restart();
    OpenSignIn();
    ASSERT_EQ(Claimable(), Days{2});
    TapDay(2);
    UISignInPanel& panel = SignIn();
    ASSERT_TRUE(panel.boxPanel->ActiveSelf());
    EXPECT_TRUE(panel.coinIcon->ActiveSelf());
    EXPECT_FALSE(panel.rewardIcon->Owner().ActiveSelf());
    EXPECT_EQ(Wallet::Coins(), 0) << "nothing before the box is taken";
    if (taken) {
      Tap(std::string(ui_names::kSignInBoxClaim));
      Frames(40);
      EXPECT_FALSE(Find(ui_names::kSignInPanel).ActiveSelf()) << "taking the box closes the panel";
    }
    Restart();
    EXPECT_EQ(Wallet::Coins(), taken ? 1500 : 0) << taken;
    EXPECT_EQ(Prefs::GetInt(StoreKey::BoxCount, 0), 2) << "coin boxes are not counted as ball boxes";
    // The count goes up when the day is tapped, not when the box is taken, so quitting can't offer
    // the same day twice.
    EXPECT_EQ(Prefs::GetInt(StoreKey::SignNum, 0), 10) << "the day is taken either way";
    OpenSignIn();
    EXPECT_EQ(SignIn().boxPanel->ActiveSelf(), !taken) << "the box waits until it is taken";
    EXPECT_TRUE(Claimable().empty());
    if (!taken) {
      Tap(std::string(ui_names::kSignInBoxClaim));
      Frames(40);
      Restart();
      OpenSignIn();
      EXPECT_FALSE(SignIn().boxPanel->ActiveSelf());
    }
    EXPECT_EQ(Wallet::Coins(), 1500);
  }
}

TEST_F(SignInTest, TheDeviceClockSetBackADayReopensNothing) {
  ClaimOn("2026-12-23");
  // Only the device's clock goes back here. The stored date is now later than the device's day, so
  // a date that merely differs must not count as new.
  SetDeviceDay("2026-12-22");
  Restart();
  EXPECT_FALSE(UISignInPanel::IsNewDay());
  OpenSignIn();
  EXPECT_EQ(Claimable(), Days{});
}

TEST_F(SignInTest, AStoredDateThatIsNoDateOffersTheDayRatherThanLosingIt) {
  for (const char* stored : {"31.31.2026", "garbage", ""}) {
    Prefs::SetString(StoreKey::LastTime, stored);
    EXPECT_TRUE(UISignInPanel::IsNewDay()) << stored;
  }
  // In C++ -3 % 7 is -3, which is no place in the row, so a negative count has to be raised to
  // zero first. The unreadable date left by the loop keeps the day open.
  Prefs::SetInt(StoreKey::SignNum, -3);
  Restart();
  OpenSignIn();
  EXPECT_EQ(Claimable(), Days{0}) << "a count below zero reads as no claim";
}

}  // namespace
}  // namespace upshot

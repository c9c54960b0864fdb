// The run's rules, on the plain object: what a win stores and pays, what a defeat keeps, and the
// counters' bounds.

#include "run/run_state.h"

#include "foundation/prefs.h"

#include <climits>
#include <gtest/gtest.h>

#include <vector>

#include "support/test_services.h"

namespace upshot {
namespace {

// Drives a RunState directly, without a scene, through the calls a run makes: Begin and
// StartClimb, then coins and hits, then a win with its fly-out or a defeat with its revive. The
// fixture stands in for the coin balance through the bank callback, which records each payment and
// writes it to the test store. Tests can therefore tell what was paid, what was stored and what
// the object itself still holds.
class RunStateTest : public ::testing::Test, protected TestServices {
 protected:
  // Wire() belongs to the TestServices base, which is constructed before the members, so it can be
  // called here.
  Engine engine{Wire()};
  RunState run;
  struct Banked {
    int coins;
  };
  std::vector<Banked> banked;

  RunStateTest() {
    // As the balance does: the coins with the rest of the outcome, in one commit.
    run.bank = [this](int coins, const PrefsBatch& with) {
      banked.push_back({coins});
      // The batch arrives const, so a copy takes the new total: the stored coins plus this
      // payment.
      PrefsBatch(with).SetInt("TotalCoin", store.GetInt("TotalCoin", 0) + coins).Commit();
    };
  }
};

TEST_F(RunStateTest, AWinStoresTheNextLevelTheCoinsAndTheOwedBoxOnceAndOnlyFromPlay) {
  store.SetInt("MapLevel", 10);
  run.ReadLevel();
  run.SetMaxBullets(10);
  EXPECT_FALSE(run.Win(true)) << "no run in play";
  EXPECT_TRUE(banked.empty());

  run.Begin();
  run.StartClimb();
  run.AddCoins(30);
  run.takeFlyingCoins = [] { return 20; };
  int wins = 0;
  // Connected after the refused win above, so the count covers just the two attempts in play.
  run.won.Connect([&] { ++wins; });
  EXPECT_TRUE(run.Win(true));
  EXPECT_FALSE(run.Win(true)) << "a second touch before the fly-out pays nothing twice";
  ASSERT_EQ(banked.size(), 1u);
  EXPECT_EQ(banked[0].coins, 50) << "the coins still flying join the run's";
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(store.GetInt("MapLevel", 0), 11);
  EXPECT_EQ(store.GetInt("BossBoxLevel", 0), 10);
  EXPECT_EQ(store.GetInt("TotalCoin", 0), 50);
  EXPECT_EQ(run.Level(), 10) << "the level in play moves when the settlement shows it";
  EXPECT_TRUE(run.Running()) << "still in play until the fly-out";
  run.AddCoins(10);
  // The total is the 30 collected plus the 20 taken in flight; the late 10 is dropped.
  EXPECT_EQ(run.Coins(), 50) << "coins caught after the win count no more";
  run.FlyOut();
  EXPECT_FALSE(run.Running());
  run.RaiseLevel();
  EXPECT_EQ(run.Level(), 11);
  // Win has already stored 11, so raising the level in play must not push the stored one to 12.
  EXPECT_EQ(store.GetInt("MapLevel", 0), 11);
}

TEST_F(RunStateTest, ADefeatKeepsTheCoinsAndARevivePlaysOnWithFullHealth) {
  run.SetMaxHealth(3);
  run.Begin();
  run.StartClimb();
  run.AddCoins(40);
  EXPECT_FALSE(run.Hurt());
  EXPECT_FALSE(run.Hurt());
  // Three points go 3, 2, 1, 0, and the result is true only for the hit that takes the last one.
  // The test then ends the run itself with Lose.
  EXPECT_TRUE(run.Hurt()) << "the last point";
  int lost = 0, revived = 0;
  run.lost.Connect([&] { ++lost; });
  run.revived.Connect([&] { ++revived; });
  run.Lose();
  EXPECT_FALSE(run.Running());
  EXPECT_FALSE(run.Win(false)) << "a fallen run wins nothing";
  run.Revive();
  EXPECT_TRUE(run.Running());
  EXPECT_EQ(run.Health(), 3);
  EXPECT_EQ(run.Coins(), 40);
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(revived, 1);
  EXPECT_TRUE(banked.empty()) << "a defeat credits nothing";
}

TEST_F(RunStateTest, CountersStayWithinTheirBounds) {
  run.SetMaxBullets(2);
  run.GiveBullet(false);
  EXPECT_EQ(run.Bullets(), 2);
  // One spend more than the two bullets held, so the third meets the floor at 0.
  for (int i = 0; i < 3; ++i) run.SpendBullet();
  EXPECT_EQ(run.Bullets(), 0);
  run.GiveBullet(false);
  EXPECT_EQ(run.Bullets(), 1);
  EXPECT_FALSE(run.BulletsFull());
  run.GiveBullet(true);
  EXPECT_TRUE(run.BulletsFull());
  run.SetMaxHealth(2);
  run.Heal(false);
  EXPECT_EQ(run.Health(), 2);
  run.StartClimb();
  run.AddCoins(INT_MAX - 5);
  // A plain sum would pass INT_MAX by 5, and signed overflow is undefined in C++, so the addition
  // has to be capped beforehand.
  run.AddCoins(10);
  EXPECT_EQ(run.Coins(), INT_MAX) << "saturates";
}

TEST(RunLevels, BossLevelsSoundLevelsAndTheLevelAfter) {
  struct Case {
    int level;
    bool boss;
    int inChapter;
  };
  // Every tenth level is a boss level, and the place in the chapter is the remainder by 10: 11
  // gives 1, while a boss level gives 0.
  for (const Case c : {Case{1, false, 1}, Case{9, false, 9}, Case{10, true, 0}, Case{11, false, 1},
                       Case{20, true, 0}, Case{99990, true, 0}}) {
    EXPECT_EQ(RunState::IsBossLevel(c.level), c.boss) << c.level;
    EXPECT_EQ(RunState::LevelInChapter(c.level), c.inChapter) << c.level;
  }
  // Levels out of range are pulled to the nearest bound, 1 or kMaxLevel.
  EXPECT_EQ(RunState::SoundLevel(0), 1);
  EXPECT_EQ(RunState::SoundLevel(-7), 1);
  EXPECT_EQ(RunState::SoundLevel(RunState::kMaxLevel + 1), RunState::kMaxLevel);
  EXPECT_EQ(RunState::LevelAfter(9), 10);
  EXPECT_EQ(RunState::LevelAfter(RunState::kMaxLevel), RunState::kMaxLevel) << "the last level is replayed";
}

}  // namespace
}  // namespace upshot

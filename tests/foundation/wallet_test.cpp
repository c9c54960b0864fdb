// The wallet: every credit and price is one store commit with the rest of its outcome, a
// refused change writes nothing, the balance saturates, and the counter hears of each change
// that is shown.

#include "foundation/wallet.h"

#include "foundation/event_manager.h"
#include "foundation/game_fixture.h"
#include "foundation/store_keys.h"
#include "support/counting_store.h"

#include <climits>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace upshot {
namespace {

// Checks that the wallet changes the balance and whatever belongs with it in a single store
// commit, and that a refused purchase or price commits nothing. The fixture puts a counting store
// in the engine's services, so calls to Wallet land there and the tests can inspect both the
// values and the keys of each commit. Starting balances are written directly to the inner values,
// and the commit list is cleared before the calls whose commits are counted.
class WalletTest : public GameFixture {
 protected:
  // The base fixture has already built the engine, so its own store can be swapped out here and
  // remembered for the destructor.
  WalletTest() : kept_(std::exchange(engine.GetServices().store, &counting)) {}
  // The counting store dies before the engine, which belongs to the base class, so the old pointer
  // goes back first and the engine is not left with a dangling one.
  ~WalletTest() override { engine.GetServices().store = kept_; }

  /// Whether some commit holds every one of `keys`, and how many commits there were.
  bool OneCommitHolds(const std::vector<std::string>& keys) const {
    // The keys must all be in the same commit; two commits that hold one key each do not count,
    // since a stop between them would store only half.
    return std::any_of(
        counting.commits.begin(), counting.commits.end(), [&](const std::vector<std::string>& c) {
          return std::all_of(keys.begin(), keys.end(),
                             [&](const std::string& k) { return std::count(c.begin(), c.end(), k) > 0; });
        });
  }

  CountingStore counting;

 private:
  KeyValueStore* kept_;
};

TEST_F(WalletTest, ACreditOrAPriceIsOneCommitWithItsOutcomeOrNothingAtAll) {
  enum class Op { Credit, Spend };
  struct Case {
    const char* what;
    int stored;
    Op op;
    int amount;
    bool made;
    int balance;
    // Kept apart from made because the two differ for a negative credit: the call returns false
    // and the balance stays at 100, yet the outcome is still committed.
    bool outcomeStored;
  } cases[] = {
      {"a credit", 100, Op::Credit, 40, true, 140, true},
      {"a credit held at the top", INT_MAX - 5, Op::Credit, 1000, true, INT_MAX, true},
      {"a credit over a damaged balance", -40, Op::Credit, 10, true, 10, true},
      // The coins are wrong, not the outcome: a won level is not lost over them.
      {"a negative credit", 100, Op::Credit, -5, false, 100, true},
      {"the whole balance spent", 100, Op::Spend, 100, true, 0, true},
      {"a price of nothing", 0, Op::Spend, 0, true, 0, true},
      {"one coin short", 100, Op::Spend, 101, false, 100, false},
      {"a damaged balance pays nothing", -40, Op::Spend, 1, false, 0, false},
      {"a negative price", 100, Op::Spend, -1, false, 100, false},
  };
  for (const Case& c : cases) {
    // A fresh store for each case, or the Outcome key of an earlier case would make a refused one
    // look stored.
    counting.values = MemoryStore();
    counting.values.SetInt(StoreKey::TotalCoin, c.stored);
    counting.commits.clear();
    const PrefsBatch outcome = PrefsBatch().SetInt("Outcome", 1);
    const bool made =
        c.op == Op::Credit ? Wallet::Credit(c.amount, outcome) : Wallet::Spend(c.amount, outcome);
    EXPECT_EQ(made, c.made) << c.what;
    EXPECT_EQ(Wallet::Coins(), c.balance) << c.what;
    EXPECT_EQ(counting.commits.size(), c.outcomeStored ? 1u : 0u) << c.what << ": one commit or none";
    EXPECT_EQ(counting.values.HasKey("Outcome"), c.outcomeStored) << c.what;
    if (c.made) {
      EXPECT_TRUE(OneCommitHolds({"TotalCoin", "Outcome"})) << c.what << ": the outcome goes with its coins";
    }
  }
}

TEST_F(WalletTest, TheCounterHearsOfEveryChangeShownAndOfNothingElse) {
  struct Counter : Tool::IEventListener<CoinsChanged> {
    std::vector<std::pair<int, int>> heard;
    void OnEvent(const CoinsChanged& c) override { heard.emplace_back(c.before, c.change); }
  } counter;
  Tool::EventManager::AddListener<CoinsChanged>(&counter);
  Wallet::Credit(30);
  Wallet::Spend(10);
  Wallet::Spend(1000);                          // refused
  Wallet::Credit(50, {}, Wallet::Show::Later);  // a won level, shown when it is left
  EXPECT_EQ(Wallet::Coins(), 70);
  // The balance already holds these 50 coins, so only the event is sent. Its before value is
  // worked back from the total: 70 - 50 = 20, which is where the counter stood after the spend of
  // 10.
  Wallet::ShowCredit(50);
  // The listener is a local registered by pointer, so it has to be removed before it goes out of
  // scope.
  Tool::EventManager::RemoveListener<CoinsChanged>(&counter);
  EXPECT_EQ(counter.heard, (std::vector<std::pair<int, int>>{{0, 30}, {30, -10}, {20, 50}}));
}

TEST_F(WalletTest, AnItemIsBoughtOnceWithItsPriceInOneCommit) {
  const StoreItem ball = StoreItems::Ball(5);
  counting.values.SetInt(StoreKey::TotalCoin, 500);
  counting.commits.clear();
  EXPECT_FALSE(Wallet::Buy(StoreItems::Skin(2), 501)) << "too few coins";
  EXPECT_TRUE(counting.commits.empty());
  EXPECT_TRUE(Wallet::Buy(ball, 300));
  EXPECT_TRUE(Wallet::Owns(ball));
  EXPECT_EQ(Wallet::Coins(), 200);
  ASSERT_EQ(counting.commits.size(), 1u);
  EXPECT_TRUE(OneCommitHolds({"TotalCoin", "Ball5"}));
  // The 200 coins left would cover a price of 100, so it is ownership that refuses this purchase,
  // not the balance.
  EXPECT_FALSE(Wallet::Buy(ball, 100)) << "owned already: the price is not taken again";
  EXPECT_EQ(Wallet::Coins(), 200);
  EXPECT_EQ(counting.commits.size(), 1u);
}

TEST_F(WalletTest, ARevealedItemIsShownNotGivenAndARevealNeverTakesOneBack) {
  const StoreItem skin = StoreItems::Skin(3);
  EXPECT_FALSE(Wallet::Revealed(skin));
  Wallet::Reveal(skin);
  EXPECT_TRUE(Wallet::Revealed(skin));
  EXPECT_FALSE(Wallet::Owns(skin));
  Wallet::Unlock(skin, PrefsBatch().SetInt("BossBoxLevel", 0));
  EXPECT_TRUE(OneCommitHolds({"Skin3", "BossBoxLevel"}));
  // Revealing an owned item must leave its stored state alone; writing the revealed state over it
  // would take the skin away.
  Wallet::Reveal(skin);
  EXPECT_TRUE(Wallet::Owns(skin));
  EXPECT_FALSE(Wallet::Revealed(skin));
}

}  // namespace
}  // namespace upshot

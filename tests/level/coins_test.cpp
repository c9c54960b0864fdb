// Coins: the pickup's homing and collection, the balance and its counter, and the coin flight.

#include "foundation/store_keys.h"
#include "foundation/wallet.h"
#include "level/coin.h"
#include "level/coin_animation.h"
#include "level/coin_manager.h"
#include "support/counting_store.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/ui/ui_label.h"

#include <climits>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "level_fixture.h"

namespace upshot {
namespace {

const Template kFlyingCoin = PlainTemplate("FlyingCoin");

/// Puts `store` in the engine's place for a test, and the engine's own back however it ends.
class StoreInPlace {
 public:
  StoreInPlace(Engine& engine, KeyValueStore& store)
      : engine_(engine), kept_(std::exchange(engine.GetServices().store, &store)) {}
  ~StoreInPlace() { engine_.GetServices().store = kept_; }
  StoreInPlace(const StoreInPlace&) = delete;
  StoreInPlace& operator=(const StoreInPlace&) = delete;

 private:
  Engine& engine_;
  KeyValueStore* kept_;
};

class CoinsTest : public LevelFixture {
 protected:
  void SetUp() override { CoinAnimation::Instance.Reset(); }

  /// The scene with the coin manager (and its counter) and, unless told not to, the animator.
  void LoadCoins(bool withAnimator = true) {
    Load([this, withAnimator](Scene& scene) {
      SceneObject& obj = scene.CreateObject("CoinManager");
      CoinManager& cm = obj.AddComponent<CoinManager>();
      SceneObject& label = scene.CreateObject("TotalCoin");
      label.GetTransform().SetPosition({4, 9, 0});
      cm.totalCoinText = &label.AddComponent<UiLabel>();
      cm.flightTarget = &label;  // where the settlement panels land their flights
      manager = &cm;
      if (withAnimator) {
        SceneObject& animObj = scene.CreateObject("CoinAnimation");
        CoinAnimation& anim = animObj.AddComponent<CoinAnimation>();
        anim.mCoinTemplate = {&kFlyingCoin};
        animator = &anim;
      }
    });
  }
  int Copies() const { return animator ? static_cast<int>(animator->Owner().Children().size()) : 0; }
  std::string Counter() const { return manager->totalCoinText->Text(); }

  Ref<CoinManager> manager;
  Ref<CoinAnimation> animator;
};

TEST_F(CoinsTest, BalanceIsReadFromTheStoreOnTheFirstFrame) {
  Prefs::SetInt(StoreKey::TotalCoin, 1500);
  LoadCoins();
  EXPECT_EQ(Wallet::Coins(), 1500);
  EXPECT_EQ(Counter(), "1500") << "the exact amount below 100,000";
}

// A credit stores the new balance at once, flies coins to the counter, waits a second and counts
// up for a second in plain digits, then shows the compact text; the count is only show.
TEST_F(CoinsTest, CreditStoresAtOnceThenCountsUp) {
  CountingStore counting;
  const StoreInPlace swap(engine, counting);
  Prefs::SetInt(StoreKey::TotalCoin, 1000);
  LoadCoins();
  counting.commits.clear();
  Wallet::Credit(2000);
  EXPECT_EQ(Wallet::Coins(), 3000);
  EXPECT_EQ(Prefs::GetInt(StoreKey::TotalCoin, 0), 3000);
  Frame();
  EXPECT_EQ(animator->RunningFlights(), 1);
  EXPECT_GT(Copies(), 0);

  Run(0.9f);
  EXPECT_EQ(Counter(), "1000") << "nothing counted during the first second";
  Run(0.6f);
  const int shown = std::stoi(Counter());
  EXPECT_GT(shown, 1000);
  EXPECT_LT(shown, 3000);
  Run(0.6f);
  EXPECT_EQ(Counter(), "3000");
  EXPECT_EQ(counting.commits.size(), 1u) << "the count is only show: one commit, at the credit";
}

// A large balance counts in the form it settles in: no raw digits flash between "999.0K" and
// "1.0M".
TEST_F(CoinsTest, ALargeBalanceCountsInItsCompactForm) {
  Prefs::SetInt(StoreKey::TotalCoin, 999000);
  LoadCoins();
  Wallet::Credit(2000);
  std::vector<std::string> seen;
  for (int i = 0; i < 150; ++i) {
    Frame();
    if (seen.empty() || seen.back() != Counter()) seen.push_back(Counter());
  }
  EXPECT_EQ(seen.front(), "999.0K");
  EXPECT_EQ(seen.back(), "1.0M");
  for (const std::string& text : seen) EXPECT_TRUE(text.back() == 'K' || text.back() == 'M') << text;
}

TEST_F(CoinsTest, DebitShowsNoFlightAndCountsDown) {
  Prefs::SetInt(StoreKey::TotalCoin, 500);
  LoadCoins();
  Wallet::Spend(200);
  EXPECT_EQ(Prefs::GetInt(StoreKey::TotalCoin, 0), 300);
  Run(2.2f);
  EXPECT_EQ(animator->RunningFlights(), 0);
  EXPECT_EQ(Copies(), 0);
  EXPECT_TRUE(TakeSounds().empty()) << "no coin arrived";
  EXPECT_EQ(Counter(), "300");
}

TEST_F(CoinsTest, CreditWithoutAnAnimatorStillCounts) {
  LoadCoins(false);
  Wallet::Credit(40);
  Run(2.2f);
  EXPECT_EQ(Counter(), "40");
  EXPECT_EQ(Prefs::GetInt(StoreKey::TotalCoin, 0), 40);
}

// Two credits within a second: both store at once; each count-up runs to the balance of its start.
TEST_F(CoinsTest, TwoQuickCreditsBothCount) {
  LoadCoins();
  Wallet::Credit(100);
  Run(0.5f);
  Wallet::Credit(50);
  EXPECT_EQ(Prefs::GetInt(StoreKey::TotalCoin, 0), 150);
  Run(2.2f);
  EXPECT_EQ(Counter(), "150");
}

// The count-up runs to the balance as it stands when the count starts, not when it was asked for.
TEST_F(CoinsTest, CountUpRunsToTheBalanceOfItsStart) {
  LoadCoins();
  Wallet::Credit(100);
  Run(0.5f);
  Prefs::SetInt(StoreKey::TotalCoin, 400);  // changed within the delay
  int lastCounted = -1;
  for (int i = 0; i < 120 && Counter() != "400"; ++i) {
    Frame();
    if (Counter() != "400") lastCounted = std::stoi(Counter());
  }
  EXPECT_EQ(Counter(), "400");
  EXPECT_GE(lastCounted, 395) << "the last counted value was close to 400";
}

// The balance holds at the limits of a 32-bit integer instead of wrapping round.
TEST_F(CoinsTest, BalanceSaturatesAtTheIntLimits) {
  struct Case {
    int balance, coin, expected;
  };
  for (Case c :
       {Case{INT_MAX - 5, 100, INT_MAX}, Case{INT_MAX, INT_MAX, INT_MAX}, Case{-10, INT_MIN, INT_MIN},
        Case{INT_MIN, -1, INT_MIN}, Case{5, -7, -2}, Case{INT_MAX, INT_MIN, -1}})
    EXPECT_EQ(Wallet::SaturatedAdd(c.balance, c.coin), c.expected) << c.balance << " + " << c.coin;

  Prefs::SetInt(StoreKey::TotalCoin, INT_MAX - 5);
  LoadCoins();
  Wallet::Credit(1000);
  EXPECT_EQ(Wallet::Coins(), INT_MAX);
  Run(2.2f);
  EXPECT_EQ(Prefs::GetInt(StoreKey::TotalCoin, 0), INT_MAX);
  EXPECT_EQ(Counter(), "2.1B");
}

struct WaveCase {
  int count;
  std::vector<int> waves;
};

class CoinFlightTest : public CoinsTest, public ::testing::WithParamInterface<WaveCase> {};

// With no pause between waves, the copies made each frame are the wave sizes; then every copy
// lands, is destroyed with a "CollectCoin", and the flight ends.
TEST_P(CoinFlightTest, WavesRiseAndFallThenEveryCopyLands) {
  LoadCoins();
  animator->mRate = 0;
  animator->mMoveSpeedCurve = [](float) { return 0.0f; };  // counted as 0.1
  const float flyTime = CoinAnimation::Play(0, {0, 0, 0}, {30, 40, 0}, GetParam().count);
  EXPECT_FLOAT_EQ(flyTime, 5);  // distance 50 / 10
  std::vector<int> waves;
  int seen = 0;
  int total = 0;
  for (size_t i = 0; i < GetParam().waves.size(); ++i) {
    waves.push_back(Copies() - seen);
    seen = Copies();
    total += waves.back();
    Frame(0.001f);  // progress 0.1 x 5 x 0.001 a frame: nothing lands yet
  }
  EXPECT_EQ(waves, GetParam().waves);
  EXPECT_EQ(Copies(), total) << "no further wave";
  TakeSounds();

  Run(2.1f);  // 0.1 x 5 = 0.5 progress per second
  EXPECT_EQ(Copies(), 0);
  EXPECT_EQ(animator->RunningFlights(), 0);
  int landed = 0;
  for (const auto& [name, volume] : TakeSounds()) {
    EXPECT_EQ(name, "CollectCoin");
    EXPECT_FLOAT_EQ(volume, 0.1f);
    ++landed;
  }
  EXPECT_EQ(landed, total);
}

std::vector<int> UpAndDown(int top) {
  std::vector<int> w;
  for (int i = 1; i <= top; ++i) w.push_back(i);
  for (int i = top - 1; i >= 2; --i) w.push_back(i);
  return w;
}

INSTANTIATE_TEST_SUITE_P(Counts, CoinFlightTest,
                         ::testing::Values(WaveCase{1, {1}}, WaveCase{0, {1}}, WaveCase{-4, {1}},
                                           WaveCase{2, {1, 2}}, WaveCase{3, {1, 2, 1}},
                                           WaveCase{10, {1, 2, 3, 4, 5, 6, 5, 4, 3, 2}},
                                           WaveCase{20, UpAndDown(11)}, WaveCase{35, UpAndDown(11)}),
                         [](const ::testing::TestParamInfo<WaveCase>& p) {
                           const int n = p.param.count;
                           return (n < 0 ? "CountMinus" : "Count") + std::to_string(n < 0 ? -n : n);
                         });

TEST_F(CoinsTest, WaveTotalsForTenAndTwenty) {
  int ten = 0, twenty = 0;
  for (int w = 0; w < 10; ++w) ten += CoinAnimation::WaveSize(w, 10);
  for (int w = 0; w < 20; ++w) twenty += CoinAnimation::WaveSize(w, 20);
  EXPECT_EQ(ten, 35);
  EXPECT_EQ(twenty, 120);
}

TEST_F(CoinsTest, CopiesFlyFromAroundTheStartToTheTarget) {
  LoadCoins();
  animator->mMoveSpeedCurve = [](float) { return 1.0f; };
  CoinAnimation::Play(0, {0, 0, 0}, {10, 0, 0}, 1);  // flyTime 1: lands after one second
  ASSERT_EQ(Copies(), 1);
  SceneObject& copy = *animator->Owner().Children().front();
  EXPECT_EQ(copy.GetTransform().LocalScale(), (Vec3{1, 1, 1}));
  // A copy is placed by the progress it had at the start of the frame.
  Frame(0.5f);
  Frame(0.001f);
  const Vec3 p = copy.GetTransform().Position();
  EXPECT_NEAR(p.x, 5.2f, 1.0f + 0.05f) << "halfway, from a start scattered by up to 1 per axis";
  EXPECT_LE(std::abs(p.y), 0.5f + 1e-3f);
  Frame(0.6f);
  EXPECT_EQ(Copies(), 0);
}

TEST_F(CoinsTest, PlayWithoutAnAnimatorShowsNothing) {
  LoadCoins(false);
  EXPECT_EQ(CoinAnimation::Play(0, {}, {10, 0, 0}, 10), 0);
}

TEST_F(CoinsTest, FlightEndsWithItsAnimatorsActivation) {
  LoadCoins();
  CoinAnimation::Play(0, {}, {50, 0, 0}, 10);
  Frame();
  ASSERT_GT(Copies(), 0);
  animator->Owner().SetActive(false);
  Frame();
  animator->Owner().SetActive(true);
  EXPECT_EQ(Copies(), 0) << "no stale copies come back";
  EXPECT_EQ(animator->RunningFlights(), 0);
}

class CoinPickupTest : public CoinsTest {
 protected:
  Coin& Pickup(Vec3 at) {
    SceneObject& o = Make("Coin", "Untagged");
    o.GetTransform().SetPosition(at);
    Coin& coin = o.AddComponent<Coin>();
    coin.moveSpeed = 3;
    return coin;
  }
};

// The player's trigger collects a coin at once, homed in or not: 10 coins of the run.
TEST_F(CoinPickupTest, CharacterCollectsACoinForTen) {
  Load();
  rig.gm->run.StartClimb();
  rig.gm->run.AddCoins(20);
  Coin& coin = Pickup({5, 5, 0});
  SceneObject& other = Make("Block", "Obstacle");
  coin.OnTriggerBegin(other.AddComponent<BoxCollider2D>());
  EXPECT_TRUE(coin.Owner().ActiveSelf());
  coin.OnTriggerBegin(*rig.playerCollider);
  EXPECT_FALSE(coin.Owner().ActiveSelf());
  EXPECT_EQ(rig.gm->run.Coins(), 30);
  const auto sounds = TakeSounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0], (std::pair<std::string, float>{"CollectCoin", 0.1f}));
  // Once the win has banked the run's coins, a late coin is gone without changing what is shown.
  rig.gm->run.Begin();
  rig.gm->run.Win(false);
  Coin& late = Pickup({5, 5, 0});
  late.OnTriggerBegin(*rig.playerCollider);
  EXPECT_FALSE(late.Owner().ActiveSelf());
  EXPECT_EQ(rig.gm->run.Coins(), 30);
}

// The heading leads the line of sight by the ballistic angle: the coin swings round until it
// comes in at -ballisticAngle, then closes straight in.
TEST_F(CoinPickupTest, HomingSwingsRoundThenClosesIn) {
  Load();
  rig.player->GetTransform().SetPosition({0, 0, 0});
  Coin& coin = Pickup({0, -4, 0});  // below the character
  EXPECT_EQ(coin.player.Get(), &rig.player->Owner());
  EXPECT_GE(coin.ballisticAngle, 50);
  EXPECT_LE(coin.ballisticAngle, 75);
  coin.ballisticAngle = 60;
  float farthest = 4;
  for (int i = 0; i < 600; ++i) {
    coin.HomeStep({0, 0, 0}, 1.0f / 60);
    farthest = std::max(farthest, coin.targetDirection.Length());
  }
  EXPECT_GT(farthest, 4) << "a coin below the character first drifts away";
  const Vec3 d = coin.targetDirection;
  EXPECT_NEAR(std::atan2(d.y, d.x) * kRadToDeg, -60, 1.0f);
  const float before = d.Length();
  coin.HomeStep({0, 0, 0}, 1.0f / 60);
  EXPECT_NEAR(coin.targetDirection.Length(), before * (1 - 3.0f / 60), 1e-3f * before + 1e-6f);
}

// With real physics: a scattered coin homes in on the resting character and its trigger
// collects it.
TEST_F(CoinPickupTest, HomingCoinIsCollected) {
  Load();
  rig.player->GetTransform().SetPosition({0, 0, 0});
  Coin& coin = Pickup({2, 2, 0});
  coin.Owner().AddComponent<CircleCollider2D>(0.3f).SetTrigger(true);
  for (int i = 0; i < 600 && coin.Owner().ActiveSelf(); ++i) Frame();
  EXPECT_FALSE(coin.Owner().ActiveSelf());
  EXPECT_EQ(rig.gm->run.Coins(), 10);
}

TEST_F(CoinPickupTest, CoinWaitsWhileTheCharacterIsAway) {
  Load();
  Coin& coin = Pickup({3, 3, 0});
  Frame();
  EXPECT_NE(coin.GetTransform().Position(), (Vec3{3, 3, 0})) << "it homes while the character is there";
  rig.player->Owner().SetActive(false);
  const Vec3 held = coin.GetTransform().Position();
  Run(0.5f);
  EXPECT_EQ(coin.GetTransform().Position(), held);
}

}  // namespace
}  // namespace upshot

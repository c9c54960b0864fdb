// The ad manager against the simulated ad network on virtual time (as headless runs have it),
// with its default half-second latency: what the network does happens between frames.

#include "foundation/common.h"
#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "foundation/wallet.h"
#include "level/coin_manager.h"
#include "platform/ads/simulated_ads_sdk.h"
#include "platform/core/engine.h"
#include "support/counting_store.h"
#include "platform/system/clocks.h"
#include "platform/system/culture.h"
#include "platform/system/key_value_store.h"
#include "run/game_manager.h"
#include "services/ad_btn_manager.h"
#include "services/google_ad_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace upshot {
namespace {

using Kind = SimulatedAdsSdk::Kind;

/// A panel that asks for adverts and counts the rewards it is granted.
class RewardPanel : public Component {
 public:
  // Both the registration and its removal use this value, so it must not change while the panel
  // lives.
  AdType type = AdType::Double;
  int granted = 0;
  void OnCreated() override {
    // The callback holds a bare pointer to this panel, so it has to be taken back in OnDestroyed,
    // before the panel's memory goes.
    GoogleAdManager::RegisterGrant(type, *this, [this] { ++granted; });
  }
  void OnDestroyed() override { GoogleAdManager::UnregisterGrant(type, *this); }
};

// Handles to what the latest Build made. Each load of "Main" or "Boss" replaces them, so a test
// that needs the old panel has to keep its own pointer before it loads.
struct SceneRig {
  Ref<RewardPanel> panel;
  Ref<UiButton> adButton;
  Ref<SceneObject> failWait;
};

class AdManagerTest : public ::testing::Test {
 protected:
  // By default the overlay closes by itself, so a showing runs to its end with no tap from the
  // test. Derived fixtures pass other options.
  explicit AdManagerTest(AdOverlay::Options overlay = {.closesBySelf = true}) {
    store.SetInt(StoreKey::MapLevel, 1);
    SimulatedAdsConfig config;
    // Latency runs on the seconds handed to sdk->Frame, not on the wall clock, so long waits pass
    // quickly and come out the same in each run.
    config.virtualTime = true;
    config.overlay = overlay;
    sdk = std::make_unique<SimulatedAdsSdk>(config);
    // One clock stands in for both device and trusted time, and the simulated network is also the
    // overlay that draws its adverts.
    engine = std::make_unique<Engine>(Services{.store = &store,
                                               .deviceClock = &clock,
                                               .trustedClock = &clock,
                                               .culture = &culture,
                                               .ads = sdk.get(),
                                               .overlay = sdk.get()});
    // An empty scene: it has no panel, ad button or game manager, which is what the test of a load
    // during "Loading" relies on.
    engine->RegisterScene("Loading", [](Scene&) {});
    for (const char* name : {"Main", "Boss"})
      engine->RegisterScene(name, [this](Scene& scene) { Build(scene); });
    engine->LoadScene("Main");
  }
  ~AdManagerTest() override {
    engine.reset();  // the manager goes before the network it talks to
    sdk.reset();
  }

  void Build(Scene& scene) {
    // Runs on each scene load, so the second load tries to add a second manager. Only one may be
    // left afterwards.
    AddAdManager(scene, AdSettings{});
    SceneObject& panel = scene.CreateObject("Panel");
    rig.panel = &panel.AddComponent<RewardPanel>();
    SceneObject& button = scene.CreateObject("AdButton", &panel);
    rig.adButton = &button.AddComponent<UiButton>();
    rig.failWait = &scene.CreateObject("FailWait", &button);
    scene.CreateObject("AdBtnManager").AddComponent<AdBtnManager>().BtnList = {rig.adButton};
    scene.CreateObject("GameManager").AddComponent<GameManager>();
    scene.CreateObject("CoinManager").AddComponent<CoinManager>();  // pays the coin offer
  }

  // The network moves first, so a load or a closing that falls due in this frame is already known
  // when the engine steps. It gets unscaled seconds, while the engine applies its own time scale.
  void Frame(float seconds = 1.0f / 60) {
    sdk->Frame(engine->GetInput(), seconds, {1080, 1920});
    engine->Step(seconds);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  /// Long enough for the first loads to complete.
  void Settle() { Frames(40); }
  GoogleAdManager& Ads() { return *GoogleAdManager::Instance(); }
  // The key carries the day, so the count belongs to today alone and reads 0 before the first
  // advert.
  int WatchProgress() { return Prefs::GetInt(Common::TodayKey(StoreKey::WatchTask), 0); }
  int ManagerCount() {
    int n = 0;
    engine->ForEachComponent([&](Component& c) { n += dynamic_cast<GoogleAdManager*>(&c) != nullptr; });
    return n;
  }

  CountingStore store;  ///< the commits show that a reward is one outcome
  FakeClock clock;
  Culture culture{"en_US"};
  std::unique_ptr<SimulatedAdsSdk> sdk;
  std::unique_ptr<Engine> engine;
  SceneRig rig;
};

TEST_F(AdManagerTest, FailedLoadsWaitFiveSecondsMoreEachTimeAndASuccessStartsOver) {
  sdk->SetFillRate(0);
  std::vector<float> requestedAt;
  int seen = 0;
  // Runs for the given seconds of game time and notes the moment at which each new rewarded
  // request was first seen, exact to one frame.
  auto watch = [&](float seconds) {
    for (float end = engine->Clock().Time() + seconds; engine->Clock().Time() < end;) {
      Frame();
      if (sdk->Loads(Kind::Rewarded) > seen) {
        seen = sdk->Loads(Kind::Rewarded);
        requestedAt.push_back(engine->Clock().Time());
      }
    }
  };
  // With half a second until each failure and waits of 5, 10 and 15 s, requests fall at about 0,
  // 5.5, 16 and 31.5 s. The fourth fails at 32 s, so 33 s includes that failure but not the fifth
  // request at 52 s.
  watch(33);
  ASSERT_EQ(requestedAt.size(), 4u) << "the first request and three retries";
  const float latency = AdSettings{}.latencyMs / 1000.0f;  // each load fails this long after its request
  for (int n = 1; n <= 3; ++n)
    EXPECT_NEAR(requestedAt[n] - requestedAt[n - 1] - latency, 5.0f * n, 0.1f) << "wait after failure " << n;
  EXPECT_EQ(Ads().requestCount, 4) << "the fourth request failed as well";
  // While nothing can be shown, the button takes no press and its waiting sign is up; the
  // successful load below reverses both.
  EXPECT_FALSE(rig.adButton->interactable);
  EXPECT_TRUE(rig.failWait->ActiveSelf());

  sdk->SetFillRate(1);
  // Reaches 54 s, past the request at 52 s and its answer half a second later.
  watch(21);  // the fourth wait is 20 s; this load succeeds
  EXPECT_EQ(Ads().requestCount, 0);
  EXPECT_TRUE(rig.adButton->interactable);
  EXPECT_FALSE(rig.failWait->ActiveSelf());
}

TEST_F(AdManagerTest, RetryWaitsFollowScaledGameTime) {
  sdk->SetFillRate(0);
  Settle();
  // The first load failed at 0.5 s, so about 0.17 s of the 5 s wait has already passed here.
  const int loads = sdk->Loads(Kind::Rewarded);
  engine->Clock().SetTimeScale(0.1f);
  // 45 s of real time at a tenth of the speed. With the 0.17 s from before that makes 4.67 s, just
  // short of 5, whereas a wait in real time would have requested several times.
  Frames(60 * 45);  // 4.5 s of game time
  EXPECT_EQ(sdk->Loads(Kind::Rewarded), loads);
  engine->Clock().SetTimeScale(1);
  // One more second at full speed carries the wait past 5 s, enough for exactly one retry.
  Frames(60);
  EXPECT_EQ(sdk->Loads(Kind::Rewarded), loads + 1);
}

TEST_F(AdManagerTest, AWatchedShowingGrantsOnceAndCountsTheTask) {
  Settle();
  ASSERT_TRUE(Ads().AdIsLoaded());
  for (int showing = 1; showing <= 2; ++showing) {
    Ads().ShowRewardAd(AdType::Double);
    // Six seconds cover the whole showing, its closing and the half-second load of the next
    // advert.
    Frames(60 * 6);
    EXPECT_EQ(rig.panel->granted, showing);
    EXPECT_EQ(WatchProgress(), showing);
    EXPECT_EQ(Ads().status, "Double");
    EXPECT_TRUE(Ads().AdIsLoaded()) << "a fresh advert is loaded for the next showing";
  }
}

TEST_F(AdManagerTest, AddCoinPaysTheDaysViewsAndNoMore) {
  Settle();
  const int before = Wallet::Coins();
  for (int view = 1; view <= CoinManager::kAdCoinViewsPerDay + 1; ++view) {
    Ads().ShowRewardAd(AdType::AddCoin);
    Frames(60 * 6);
    const int paid = std::min(view, CoinManager::kAdCoinViewsPerDay) * CoinManager::kAdCoinReward;
    EXPECT_EQ(Wallet::Coins(), before + paid) << "view " << view;
    EXPECT_EQ(store.GetInt(StoreKey::TotalCoin, 0), before + paid);
  }
  // Each paid view is counted in the commit that pays its coins: never one without the other.
  const std::string views = Common::TodayKey(StoreKey::AdCoinViews);
  int paying = 0;
  for (const std::vector<std::string>& commit : store.commits) {
    const bool coins = std::count(commit.begin(), commit.end(), StoreKey::TotalCoin.name) > 0;
    const bool counted = std::count(commit.begin(), commit.end(), views) > 0;
    EXPECT_EQ(coins, counted);
    paying += coins ? 1 : 0;
  }
  EXPECT_EQ(paying, CoinManager::kAdCoinViewsPerDay);
  EXPECT_EQ(CoinManager::AdCoinViewsLeft(), 0);
}

TEST_F(AdManagerTest, ShowingWithNothingLoadedDoesNothing) {
  sdk->SetFillRate(0);
  Settle();
  Ads().ShowRewardAd(AdType::Double);
  EXPECT_EQ(Ads().status, "Null");
  // The wanted reward is noted even though nothing was shown; the status stays "Null".
  EXPECT_EQ(Ads().adType, AdType::Double);
  EXPECT_FALSE(sdk->Overlay().IsShowing());
}

TEST_F(AdManagerTest, AGrantWhosePanelWentWithItsSceneIsDropped) {
  Settle();
  Ads().ShowRewardAd(AdType::Double);
  // Enough for the advert to be up, so the scene changes in the middle of the showing.
  Frames(2);
  RewardPanel* before = rig.panel.Get();
  engine->LoadScene("Boss");  // a new panel registers for the same reward
  Frames(60 * 6);
  EXPECT_FALSE(rig.panel.Get() == before);
  EXPECT_EQ(rig.panel->granted, 0) << "the new panel did not ask";
  EXPECT_EQ(WatchProgress(), 1) << "the advert was watched all the same";

  // A request made after the change does reach the new panel, so only the old one was dropped.
  Ads().ShowRewardAd(AdType::Double);
  Frames(60 * 6);
  EXPECT_EQ(rig.panel->granted, 1);
}

// A reward that lasts beyond its panel (the double's coins) is taken by its lasting grant when
// the panel that asked is gone, and only then: once, and never beside the panel's own grant.
TEST_F(AdManagerTest, ALastingGrantTakesTheRewardOnlyWhenThePanelThatAskedIsGone) {
  int lasting = 0;
  GoogleAdManager::RegisterLastingGrant(AdType::Double, [&lasting] { ++lasting; });
  Settle();
  Ads().ShowRewardAd(AdType::Double);
  Frames(60 * 6);
  EXPECT_EQ(rig.panel->granted, 1);
  EXPECT_EQ(lasting, 0);

  Ads().ShowRewardAd(AdType::Double);
  Frames(2);
  engine->LoadScene("Boss");
  Frames(60 * 12);
  EXPECT_EQ(rig.panel->granted, 0) << "the new panel did not ask";
  EXPECT_EQ(lasting, 1);
  GoogleAdManager::RegisterLastingGrant(AdType::Double, nullptr);
}

TEST_F(AdManagerTest, ExactlyOneManagerSurvivesSceneLoads) {
  Settle();
  GoogleAdManager* first = &Ads();
  for (const char* scene : {"Boss", "Main"}) {
    engine->LoadScene(scene);
    Frames(2);
    EXPECT_EQ(ManagerCount(), 1) << "after loading " << scene;
    EXPECT_EQ(&Ads(), first);
  }
  // Counts over three scenes: a surplus manager that lived to its first frame would have sent a
  // request of its own.
  EXPECT_EQ(sdk->Loads(Kind::Rewarded), 1) << "only the first frame of the kept one requests";
  Ads().ShowRewardAd(AdType::Double);
  Frames(60 * 6);
  EXPECT_EQ(rig.panel->granted, 1) << "the kept manager serves the new scene's panel";
}

TEST_F(AdManagerTest, TheThirdVictoryShowsAnInterstitialFromLevelFiveOn) {
  struct Case {
    int thirdLevelWon;
    bool shows;
  };
  for (Case c : {Case{4, false}, Case{5, true}, Case{9, true}}) {
    store.SetInt(StoreKey::MapLevel, c.thirdLevelWon - 2);
    engine->LoadScene("Main");
    Frames(2);
    const int before = sdk->Loads(Kind::Interstitial);
    GameManager* gm = GameManager::Instance();
    for (int victory = 1; victory <= 3; ++victory) {
      gm->run.RaiseLevel();
      gm->AddAdCount();
      Frame();
      if (victory < 3) {
        EXPECT_EQ(sdk->Loads(Kind::Interstitial), before) << "victory " << victory;
      }
    }
    EXPECT_EQ(sdk->Loads(Kind::Interstitial), before + (c.shows ? 1 : 0))
        << "third victory at level " << c.thirdLevelWon;
    Frames(40);  // the load's latency
    EXPECT_EQ(sdk->Overlay().IsShowing(), c.shows) << "level " << c.thirdLevelWon;
    Frames(60 * 4);  // the interstitial counts down and closes
    EXPECT_FALSE(sdk->Overlay().IsShowing());
  }
}

TEST_F(AdManagerTest, ALoadWhileTheLoadingSceneIsUpChangesNothing) {
  sdk->SetFillRate(0);
  Settle();
  ASSERT_EQ(Ads().requestCount, 1);
  engine->LoadScene("Loading");
  sdk->SetFillRate(1);
  // The retry comes 5 s after the failure and is answered half a second later, both inside these 6
  // s.
  Frames(60 * 6);  // the retry's load succeeds in the "Loading" scene
  EXPECT_TRUE(Ads().AdIsLoaded());
  // In the other scenes a success sets this to 0. Here the advert is ready, yet the count stays as
  // the failure left it.
  EXPECT_EQ(Ads().requestCount, 1);
}

TEST_F(AdManagerTest, AdvertButtonsShowTheAdvertsRealStateFromTheFirstFrameOfEveryScene) {
  // Ready: "ready" means clickable with no wait mark, whatever the button was built with.
  auto ready = [&] { return rig.adButton->interactable && !rig.failWait->ActiveSelf(); };
  auto waiting = [&] { return !rig.adButton->interactable && rig.failWait->ActiveSelf(); };
  Settle();
  ASSERT_TRUE(Ads().AdIsLoaded());
  for (const char* scene : {"Boss", "Main"}) {
    SCOPED_TRACE(scene);
    engine->LoadScene(scene);
    Frame();
    EXPECT_TRUE(ready()) << "the loaded advert shows on the new scene's buttons at once";
  }
  // A slow network: after a showing no advert is there for seconds, and no button says there is.
  sdk->SetLatency(std::chrono::milliseconds(4000));
  Ads().ShowRewardAd(AdType::Double);
  Frame();
  EXPECT_TRUE(waiting()) << "the advert is spent as it shows";
  Frames(60 * 6);  // watched to its end; the next load is under way
  ASSERT_EQ(rig.panel->granted, 1);
  ASSERT_FALSE(Ads().AdIsLoaded());
  EXPECT_TRUE(waiting()) << "closed, with the next advert still loading";
  // No fill: a scene loaded meanwhile shows the wait too, from its first frame.
  sdk->SetFillRate(0);
  for (const char* scene : {"Boss", "Main"}) {
    SCOPED_TRACE(scene);
    engine->LoadScene(scene);
    Frame();
    EXPECT_TRUE(waiting());
  }
  sdk->SetFillRate(1);
  sdk->SetLatency(std::chrono::milliseconds(0));
  Frames(60 * 12);
  EXPECT_TRUE(Ads().AdIsLoaded());
  EXPECT_TRUE(ready());
}

class AdManagerClosedEarlyTest : public AdManagerTest {
 protected:
  // Still closes without a tap, but before the reward is earned.
  AdManagerClosedEarlyTest() : AdManagerTest({.closesBySelf = true, .closeEarly = true}) {}
};

TEST_F(AdManagerClosedEarlyTest, AShowingClosedEarlyGrantsNothing) {
  Settle();
  for (AdType type : {AdType::Double, AdType::AddCoin}) {
    const int coins = Wallet::Coins();
    Ads().ShowRewardAd(type);
    Frames(60 * 6);
    EXPECT_EQ(rig.panel->granted, 0);
    EXPECT_EQ(Wallet::Coins(), coins);
    EXPECT_EQ(WatchProgress(), 0);
    EXPECT_EQ(Ads().status, "Null");
    EXPECT_TRUE(Ads().AdIsLoaded()) << "a new advert is requested all the same";
  }
}

}  // namespace
}  // namespace upshot

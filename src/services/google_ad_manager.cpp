#include "services/google_ad_manager.h"

#include "foundation/common.h"
#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "platform/ads/ads_sdk.h"
#include "platform/common/log.h"
#include "platform/core/engine.h"
#include "services/ad_btn_manager.h"
#include "services/back_manager.h"

#include <algorithm>

namespace upshot {
namespace {}  // namespace

// --- grants ----------------------------------------------------------------------------------

GoogleAdManager::GrantEntry& GoogleAdManager::GrantFor(AdType type) {
  const size_t i = static_cast<size_t>(type);
  return _grants[i < _grants.size() ? i : 0];
}

void GoogleAdManager::RegisterGrant(AdType type, Component& panel, Grant grant) {
  GrantFor(type) = {Ref<Component>(&panel), std::move(grant)};
}

void GoogleAdManager::UnregisterGrant(AdType type, const Component& panel) {
  GrantEntry& entry = GrantFor(type);
  if (entry.panel.Get() == &panel) entry = {};
}

void GoogleAdManager::RegisterLastingGrant(AdType type, Grant grant) {
  const size_t i = static_cast<size_t>(type);
  if (i < _lastingGrants.size()) _lastingGrants[i] = std::move(grant);
}

// --- lifecycle -------------------------------------------------------------------------------

void GoogleAdManager::OnCreated() {
  if (isAlready) {
    // The manager of an earlier scene carries on. Leaving play at once keeps this copy out of
    // every lookup; freeing it is left to the end of a frame, since the scene that made it may
    // be running its creation hooks right now.
    duplicate_ = true;
    Owner().SetActive(false);
    if (GoogleAdManager* kept = Instance(); kept && kept != this) kept->discarded_.emplace_back(&Owner());
    return;
  }
  Owner().MarkSurviveSceneLoad();
  isAlready = true;
  _kept = this;
}

void GoogleAdManager::OnFirstFrame() {
  if (AdsSdk* sdk = Sdk()) sdk->Initialize({});
  RequestBannerAd();
  RequestAndLoadRewardedAd();
}

void GoogleAdManager::OnFrame() {
  for (Ref<SceneObject>& copy : discarded_)
    if (SceneObject* object = copy.Get()) GetEngine().Destroy(*object);
  discarded_.clear();
  queue_->Drain(GetEngine().Clock().Time());
}

void GoogleAdManager::HideBanner() {
  if (GoogleAdManager* kept = Kept()) kept->HideBannerView();
}

void GoogleAdManager::OnDestroyed() {
  // Only the engine's teardown ends the kept manager; the next engine's first one is kept again.
  if (!duplicate_) isAlready = false;
  if (bannerView) bannerView->Destroy();
  if (interstitialAd) interstitialAd->Destroy();
}

AdsSdk* GoogleAdManager::Sdk() const { return duplicate_ ? nullptr : GetEngine().GetServices().ads; }

// --- banner and interstitial -----------------------------------------------------------------

void GoogleAdManager::RequestBannerAd() {
  AdsSdk* sdk = Sdk();
  if (!sdk) return;
  if (bannerView) bannerView->Destroy();
  bannerView = sdk->CreateBanner(bannerUnitId, AdSize::SmartBanner, AdPosition::Bottom);
  bannerView->LoadAd(sdk->BuildDefaultRequest());
}

void GoogleAdManager::HideBannerView() {
  if (bannerView) bannerView->Hide();
}

void GoogleAdManager::ShowBannerView() {
  if (bannerView)
    bannerView->Show();
  else
    RequestBannerAd();
}

void GoogleAdManager::RequestAndLoadInterstitialAd() {
  AdsSdk* sdk = Sdk();
  if (!sdk) return;
  DestroyInterstitialAd();
  interstitialAd = sdk->CreateInterstitial(interstitialUnitId);
  // These two run on the SDK's thread and touch only the advert itself.
  std::weak_ptr<InterstitialAd> ad = interstitialAd;
  interstitialAd->OnAdLoaded([ad] {
    if (auto shown = ad.lock()) shown->Show();
  });
  interstitialAd->OnAdClosed([ad] {
    if (auto closed = ad.lock()) closed->Destroy();
  });
  interstitialAd->LoadAd(sdk->BuildDefaultRequest());
}

void GoogleAdManager::ShowInterstitialAd() {
  RequestAndLoadInterstitialAd();
  if (interstitialAd && interstitialAd->IsLoaded()) interstitialAd->Show();
}

void GoogleAdManager::DestroyInterstitialAd() {
  if (interstitialAd) interstitialAd->Destroy();
}

// --- rewarded advert -------------------------------------------------------------------------

void GoogleAdManager::RequestAndLoadRewardedAd() {
  AdsSdk* sdk = Sdk();
  if (!sdk) return;
  // The previous advert is dropped, not destroyed: the SDK keeps it while its events are due.
  rewardedAd = sdk->CreateRewarded(rewardedUnitId);
  SubscribeRewarded(*rewardedAd);
  rewardedAd->LoadAd(sdk->BuildDefaultRequest());
}

void GoogleAdManager::SubscribeRewarded(RewardedAd& ad) {
  // The handlers run on the SDK's thread and may outlive this manager: they hold the queue, not
  // the manager, and the manager is reached only by the steps, which only its own drain runs.
  auto handler = [queue = queue_, self = this](void (GoogleAdManager::*step)()) {
    return [queue, self, step] { queue->QueueNow([self, step](const std::any&) { (self->*step)(); }, {}); };
  };
  ad.OnAdLoaded(handler(&GoogleAdManager::OnRewardedLoaded));
  ad.OnAdFailedToLoad(handler(&GoogleAdManager::OnRewardFailedToLoad));
  ad.OnAdOpening(handler(&GoogleAdManager::OnRewardedOpening));
  ad.OnUserEarnedReward(handler(&GoogleAdManager::OnShowResult));
  ad.OnAdClosed(handler(&GoogleAdManager::OnRewardedClosed));
}

void GoogleAdManager::ShowRewardAd(AdType value) {
  adType = value;
  status = "Null";
  ShowRewardedAd();
}

void GoogleAdManager::ShowRewardedAd() {
  if (!AdIsLoaded()) return;
  // The reward is bound to the panel that asks now: a panel made later for the same kind of
  // reward (after a scene load) is not the one that asked.
  showingGrant_ = GrantFor(adType);
  showingType_ = adType;
  rewardPending_ = true;
  rewardedAd->Show();
  // The advert is spent: until the next one loads (seconds on a slow network) no advert
  // button may look ready.
  RewardIsLoaded();
}

bool GoogleAdManager::AdIsLoaded() const { return rewardedAd && rewardedAd->IsLoaded(); }

void GoogleAdManager::RewardIsLoaded() {
  if (AdBtnManager* buttons = AdBtnManager::Instance()) buttons->ShowReady(AdIsLoaded());
}

void GoogleAdManager::OnRewardedLoaded() {
  if (Scene* scene = GetEngine().ActiveScene(); scene && scene->Name() == "Loading") return;
  RewardIsLoaded();
  requestCount = 0;
}

void GoogleAdManager::OnRewardFailedToLoad() {
  RewardIsLoaded();
  StartRoutine(RewardIsLoad());
}

void GoogleAdManager::OnRewardedOpening() {
  if (BackManager* audio = BackManager::Instance()) audio->PauseAudio();
}

void GoogleAdManager::OnShowResult() {
  const int value = static_cast<int>(adType);
  if (value >= 0 && value <= static_cast<int>(AdType::OpenBox)) status = ToString(adType);
  Common::AddProgress(StoreKey::WatchTask, 1);
}

void GoogleAdManager::OnRewardedClosed() {
  if (Prefs::Get(StoreKey::Voice) == 1)
    if (BackManager* audio = BackManager::Instance()) audio->PlayAudio();
  GrantReward();
  RequestAndLoadRewardedAd();
  RewardIsLoaded();
}

void GoogleAdManager::GrantReward() {
  // Once per showing, and only of the kind that was asked for when it started.
  const bool pending = rewardPending_;
  rewardPending_ = false;
  GrantEntry grant = std::move(showingGrant_);
  showingGrant_ = {};
  if (!pending || status != ToString(showingType_)) return;
  switch (showingType_) {
    case AdType::Pass:
      Log::Info("Success");
      return;
    case AdType::AddCoin:
      // The coins are the player's whatever screen is up now: the grant of the scene in force
      // (its coin manager's), not the one registered when the showing started.
      if (const GrantEntry& now = GrantFor(AdType::AddCoin); now.panel && now.grant) now.grant();
      return;
    default: {
      // A panel gone with its scene gets nothing, and nobody gets it instead, unless the reward
      // lasts beyond the panel.
      if (grant.panel && grant.grant) {
        grant.grant();
        return;
      }
      const size_t i = static_cast<size_t>(showingType_);
      if (i < _lastingGrants.size() && _lastingGrants[i]) _lastingGrants[i]();
      return;
    }
  }
}

// --- the queue and the retry -----------------------------------------------------------------

void GoogleAdManager::QueueOnMainThread(std::function<void(const std::any&)> action, std::any param) {
  QueueOnMainThread(std::move(action), std::move(param), 0);
}

void GoogleAdManager::QueueOnMainThread(std::function<void(const std::any&)> action, std::any param,
                                        float time) {
  if (time != 0)
    queue_->QueueAt(std::move(action), std::move(param), GetEngine().Clock().Time() + time);
  else
    queue_->QueueNow(std::move(action), std::move(param));
}

Routine GoogleAdManager::RewardIsLoad() {
  requestCount = std::min(requestCount + 1, kMaxRequestCount);
  float t = GetEngine().Clock().DeltaTime();
  co_await NextFrame();
  while (t < static_cast<float>(requestCount) * kRetrySecondsPerFailure) {
    t += GetEngine().Clock().DeltaTime();
    co_await NextFrame();
  }
  RequestAndLoadRewardedAd();
}

SceneObject& AddAdManager(Scene& scene, const AdSettings& settings) {
  SceneObject& object = scene.CreateObject("GoogleAdManager");
  GoogleAdManager& manager = object.AddComponent<GoogleAdManager>();
  manager.bannerUnitId = settings.bannerUnitId;
  manager.interstitialUnitId = settings.interstitialUnitId;
  manager.rewardedUnitId = settings.rewardedUnitId;
  return object;
}

}  // namespace upshot

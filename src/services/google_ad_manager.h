#pragma once
// The one advertising manager: the banner, interstitials and the rewarded advert of the ads SDK.
// The SDK's events arrive on its own thread and become steps of the main-thread queue, drained
// each frame. When a rewarded advert closes after its reward was earned, the reward goes to the
// panel that asked for it, through the grant it registered for that kind of reward.
//
// The manager survives scene loads; a manager that a later scene brings along removes itself.

#include "foundation/game_types.h"
#include "foundation/singleton.h"
#include "platform/ads/ad_settings.h"
#include "platform/core/ref.h"
#include "services/main_thread_queue.h"

#include <any>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace upshot {

class AdsSdk;
class BannerView;
class InterstitialAd;
class RewardedAd;

class GoogleAdManager : public Singleton<GoogleAdManager> {
 public:
  // Configured in the scene; a bare manager uses the test units.
  std::string bannerUnitId = AdSettings{}.bannerUnitId;
  std::string interstitialUnitId = AdSettings{}.interstitialUnitId;
  std::string rewardedUnitId = AdSettings{}.rewardedUnitId;

  std::shared_ptr<BannerView> bannerView;
  std::shared_ptr<InterstitialAd> interstitialAd;
  std::shared_ptr<RewardedAd> rewardedAd;
  AdType adType = AdType::Pass;
  std::string status;  ///< "Null" once a rewarded advert is asked for; the reward's name once earned
  static inline bool isAlready = false;
  int requestCount = 0;  ///< consecutive failed loads, at most kMaxRequestCount

  static constexpr int kMaxRequestCount = 60;
  static constexpr float kRetrySecondsPerFailure = 5;

  /// A panel's grant: what it does when the reward it asked an advert for is earned.
  using Grant = std::function<void()>;
  /// Registers `grant` as `panel`'s reward of kind `type`, replacing any other; panels register
  /// when created and unregister when destroyed. The grant runs on the main thread, only while
  /// `panel` is alive. Static so that a panel may register before the manager is found.
  static void RegisterGrant(AdType type, Component& panel, Grant grant);
  /// Drops `panel`'s grant of kind `type` (nothing when another panel holds it now).
  static void UnregisterGrant(AdType type, const Component& panel);
  /// Registers `grant` as the reward of kind `type` that holds for the whole run, whatever scene
  /// is loaded: it runs when the panel that asked is gone by the time the reward is earned (a
  /// scene loaded meanwhile), for a reward the player keeps all the same. Replaces any other.
  static void RegisterLastingGrant(AdType type, Grant grant);

  /// The manager that carries the adverts across scene loads, or nullptr while none does (a
  /// scene without adverts, a test). Never makes one. Transient.
  static GoogleAdManager* Kept() { return _kept.Get(); }
  /// Hides the banner, if the kept manager holds one: a level is being played.
  static void HideBanner();

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroyed() override;

  void RequestBannerAd();
  void HideBannerView();
  void ShowBannerView();
  void RequestAndLoadInterstitialAd();
  void ShowInterstitialAd();
  void DestroyInterstitialAd();
  void RequestAndLoadRewardedAd();
  /// Asks for a rewarded advert granting `value`; nothing happens while none is loaded.
  void ShowRewardAd(AdType value);
  void ShowRewardedAd();
  bool AdIsLoaded() const;
  /// Makes the scene's advert buttons clickable while a rewarded advert is ready.
  void RewardIsLoaded();

  void QueueOnMainThread(std::function<void(const std::any&)> action, std::any param);
  /// `time` 0 is safe from any thread; any other delay (seconds of scaled game time, negative
  /// ones too) reads the frame clock and is for the main thread only.
  void QueueOnMainThread(std::function<void(const std::any&)> action, std::any param, float time);

  /// The retry after a failed load: waits requestCount × 5 seconds of game time.
  Routine RewardIsLoad();

 private:
  struct GrantEntry {
    Ref<Component> panel;
    Grant grant;
  };
  static GrantEntry& GrantFor(AdType type);
  static inline std::array<GrantEntry, 6> _grants;
  static inline std::array<Grant, 6> _lastingGrants;
  static inline Ref<GoogleAdManager> _kept;

  AdsSdk* Sdk() const;
  /// The rewarded advert's five events, raised on the SDK's thread, only queue their steps.
  void SubscribeRewarded(RewardedAd& ad);
  // The steps, on the main thread.
  void OnRewardedLoaded();
  void OnRewardFailedToLoad();
  void OnRewardedOpening();
  void OnShowResult();
  void OnRewardedClosed();
  void GrantReward();

  /// Shared with the SDK's handlers, which may outlive the manager: what they queue then is
  /// never run.
  std::shared_ptr<MainThreadQueue> queue_ = std::make_shared<MainThreadQueue>();
  /// The grant bound when the current showing started: a reward goes to the panel that asked,
  /// once, or to nobody when that panel is gone.
  GrantEntry showingGrant_;
  AdType showingType_ = AdType::Pass;
  bool rewardPending_ = false;  ///< a showing started and its reward is not yet settled
  bool duplicate_ = false;
  std::vector<Ref<SceneObject>> discarded_;  ///< later scenes' copies, freed at the next frame
};

/// Adds the ad manager's object to `scene`, configured with `settings`. Every scene adds one:
/// the first survives, later ones remove themselves.
SceneObject& AddAdManager(Scene& scene, const AdSettings& settings);

}  // namespace upshot

#pragma once
// The mobile ads SDK as the game sees it: a banner, interstitials and rewarded adverts, each an
// object made by the SDK for one ad unit. Events are raised on the SDK's own thread: a handler
// must not touch game state there, only hand the work over to the main thread.
//
// Subscribe before loading; a handler set later may miss an event already under way.

#include <functional>
#include <memory>
#include <string>

namespace upshot {

/// A handler of one advert event. Called on the SDK's thread.
using AdEvent = std::function<void()>;

/// What is asked of the ad network with a load. The game asks plainly: no targeting, no extras.
struct AdRequest {};

/// The banner's size: the smart size is the full screen width, with a height the SDK picks for
/// the device.
enum class AdSize { SmartBanner };
enum class AdPosition { Bottom, Top };

/// A banner. A loaded banner is displayed without a further call, unless hidden.
class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void OnAdLoaded(AdEvent handler) = 0;
  virtual void OnAdFailedToLoad(AdEvent handler) = 0;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Hide() = 0;
  virtual void Show() = 0;
  /// Takes the banner off the screen for good; it raises nothing afterwards.
  virtual void Destroy() = 0;
};

/// A full-screen advert between runs.
class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void OnAdLoaded(AdEvent handler) = 0;
  virtual void OnAdClosed(AdEvent handler) = 0;
  virtual void LoadAd(const AdRequest& request) = 0;
  /// Thread-safe.
  virtual bool IsLoaded() const = 0;
  /// Shows a loaded advert; does nothing otherwise. May be called from an event handler.
  virtual void Show() = 0;
  /// It raises nothing afterwards. May be called from an event handler.
  virtual void Destroy() = 0;
};

/// A full-screen advert after which the player earns a reward. One object serves one showing:
/// a fresh object is made for the next.
class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  virtual void OnAdLoaded(AdEvent handler) = 0;
  virtual void OnAdFailedToLoad(AdEvent handler) = 0;
  virtual void OnAdOpening(AdEvent handler) = 0;
  /// Raised once the player has watched to the end, always before the closed event.
  virtual void OnUserEarnedReward(AdEvent handler) = 0;
  virtual void OnAdClosed(AdEvent handler) = 0;
  virtual void LoadAd(const AdRequest& request) = 0;
  /// Thread-safe.
  virtual bool IsLoaded() const = 0;
  /// Shows a loaded advert; does nothing otherwise.
  virtual void Show() = 0;
};

/// The SDK. Objects it makes are shared: the SDK keeps one alive while its events are due.
class AdsSdk {
 public:
  virtual ~AdsSdk() = default;
  /// Starts the SDK; `done` is raised on the SDK's thread once it is ready (may be empty).
  virtual void Initialize(AdEvent done) = 0;
  virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                                   AdPosition position) = 0;
  virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
  virtual std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) = 0;
  AdRequest BuildDefaultRequest() const { return {}; }
};

}  // namespace upshot

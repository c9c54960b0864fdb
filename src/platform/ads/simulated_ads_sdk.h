#pragma once
// An ad network that is not there: loads complete after a settable latency and fail with a
// settable probability, adverts show as the test overlay (AdOverlay), and every event is raised
// on the SDK's own thread, as a real SDK does. The game cannot tell it from a real one.
//
// On virtual time (headless runs) the network's clock is the frames' time, and what it does is
// done between frames, inside Frame: every event then reaches the game at the same frame run
// after run, however fast the machine. On real time events arrive whenever they are due.

#include "platform/ads/ad_overlay.h"
#include "platform/ads/ads_sdk.h"
#include "platform/ads/sdk_thread.h"
#include "platform/common/random.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace upshot {

struct SimulatedAdsConfig {
  double fillRate = 1;  ///< the share of loads that succeed, 0..1
  int latencyMs = 500;  ///< how long a load takes
  AdOverlay::Options overlay;
  uint64_t seed = 1;  ///< of the fill draws
  bool virtualTime = false;
};

class SimulatedAdsSdk final : public AdsSdk, public ScreenOverlay {
 public:
  explicit SimulatedAdsSdk(SimulatedAdsConfig config);
  /// Joins the SDK's thread; events still due are dropped. Outlive every ad object's use.
  ~SimulatedAdsSdk() override;

  void Initialize(AdEvent done) override;
  std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                           AdPosition position) override;
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
  std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) override;

  /// Thread-safe; takes effect from the next load.
  void SetFillRate(double rate) { fillRate_ = rate; }
  void SetLatency(std::chrono::milliseconds latency) { latencyMs_ = static_cast<int>(latency.count()); }

  /// The screen part: the backend ticks the SDK (as a ScreenOverlay) before each frame, which
  /// ticks this; the renderer draws it.
  AdOverlay& Overlay() { return overlay_; }
  /// Advances virtual time by `unscaledDelta` and lets the network do what fell due, then runs
  /// the overlay's frame; on real time, only the overlay's frame.
  void Frame(Input& input, float unscaledDelta, Vec2 screen) override;
  void ShapesInto(Vec2 screen, std::vector<OverlayShape>& out) const override {
    overlay_.ShapesInto(screen, out);
  }
  /// Runs `task` on the SDK's thread once `delay` has passed (on virtual time: at the first
  /// Frame by which it has). Thread-safe.
  void Post(std::chrono::milliseconds delay, std::function<void()> task);
  /// The SDK's thread. Tests post to it and wait for it to settle.
  SdkThread& Thread() { return *thread_; }
  enum class Kind { Banner, Interstitial, Rewarded };
  /// Loads asked for so far of one kind. Thread-safe.
  int Loads(Kind kind) const { return loads_[static_cast<int>(kind)]; }

  /// For the ad objects: counts a load of `kind` and runs `done(filled)` on the SDK's thread
  /// after the latency, `filled` drawn by the fill rate.
  void ScheduleLoad(Kind kind, std::function<void(bool filled)> done);

 private:
  struct Held {
    double due;
    uint64_t seq;
    std::function<void()> run;
  };
  /// On virtual time: hands the tasks due by now to the thread and waits until they have run.
  void RunDue();

  std::atomic<int> loads_[3] = {0, 0, 0};
  const bool virtual_;
  std::mutex heldMutex_;
  std::vector<Held> held_;  ///< virtual time's tasks not yet due
  double now_ = 0;          ///< virtual time in seconds, read and written under heldMutex_
  uint64_t nextSeq_ = 0;
  AdOverlay overlay_;
  std::atomic<double> fillRate_;
  std::atomic<int> latencyMs_;
  Random rng_;                         ///< drawn on the SDK's thread only
  std::unique_ptr<SdkThread> thread_;  ///< last: joined before the rest goes
};

}  // namespace upshot

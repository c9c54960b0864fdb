/*
 * Imitates an ad network for the game. An ad object's LoadAd goes through ScheduleLoad and Post to
 * the SDK's thread, where the outcome is drawn and the matching event raised; a showing goes to
 * the overlay, whose callbacks post their events back by the same way. On real time Post hands
 * tasks straight to the thread; on virtual time they wait in held_ until Frame has moved the clock
 * far enough and RunDue passes them on. Tasks share ownership of their ad object, so it lives
 * until its pending events are done or dropped.
 */
#include "platform/ads/simulated_ads_sdk.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace upshot {
namespace {

using std::chrono::milliseconds;

/// The handlers of one ad object. Raising holds the lock for the call, so that a handler is
/// never replaced while it runs; recursive because a handler may subscribe again.
template <size_t N>
class EventSlots {
 public:
  void Set(size_t which, AdEvent handler) {
    std::lock_guard lock(mutex_);
    handlers_[which] = std::move(handler);
  }
  void Raise(size_t which) {
    std::lock_guard lock(mutex_);
    // An empty slot is skipped: the interstitial offers no way to subscribe to its failed event,
    // so a failed load passes silently there.
    if (handlers_[which]) handlers_[which]();
  }

 private:
  std::recursive_mutex mutex_;
  std::array<AdEvent, N> handlers_;
};

// An advert moves from Idle through Loading, Loaded and Showing to Done. A failed load goes back
// to Idle and may be tried again, a showing the overlay refuses goes back to Loaded, and nothing
// leaves Done.
enum class State { Idle, Loading, Loaded, Showing, Done };

/// The part that interstitials and rewarded adverts share: one load, one showing.
template <class Interface, size_t N>
class FullScreenAd : public Interface, public std::enable_shared_from_this<FullScreenAd<Interface, N>> {
 public:
  FullScreenAd(SimulatedAdsSdk& sdk, SimulatedAdsSdk::Kind kind, size_t loaded, size_t failed)
      : sdk_(sdk), kind_(kind), loadedEvent_(loaded), failedEvent_(failed) {}

  void LoadAd(const AdRequest&) override {
    State expected = State::Idle;
    // The exchange lets one caller through, even with two threads calling at once; in any state
    // but Idle the call is ignored.
    if (!state_.compare_exchange_strong(expected, State::Loading)) return;
    sdk_.ScheduleLoad(kind_, [self = this->shared_from_this()](bool filled) {
      // The state changes before the event is raised, so a handler can call Show on a filled load,
      // or LoadAd again after a failed one, and be heard.
      self->state_ = filled ? State::Loaded : State::Idle;
      self->Raise(filled ? self->loadedEvent_ : self->failedEvent_);
    });
  }
  bool IsLoaded() const override { return state_ == State::Loaded; }

 protected:
  /// Puts the advert on the overlay; `opened`, `earned` and `closed` name events to raise.
  void ShowAs(AdOverlay::Kind kind, int opened, int earned, int closed) {
    State expected = State::Loaded;
    if (!state_.compare_exchange_strong(expected, State::Showing)) return;
    auto self = this->shared_from_this();
    AdOverlay::Showing showing;
    showing.kind = kind;
    // The callbacks only post: this one runs under the overlay's lock, and the others on the main
    // thread, while handlers belong on the SDK's thread.
    if (opened >= 0) showing.opened = [self, opened] { self->Post(static_cast<size_t>(opened)); };
    if (earned >= 0) showing.earned = [self, earned] { self->Post(static_cast<size_t>(earned)); };
    showing.closed = [self, closed] {
      self->state_ = State::Done;
      self->Post(static_cast<size_t>(closed));
    };
    if (!sdk_.Overlay().Begin(std::move(showing))) state_ = State::Loaded;  // another one is up
  }
  // Posts without delay keep their order, by due time and then sequence number, so an earned event
  // posted before the closed one is also raised before it.
  void Post(size_t which) {
    sdk_.Post(milliseconds(0), [self = this->shared_from_this(), which] { self->Raise(which); });
  }
  void Raise(size_t which) {
    // Checked when the event is raised, not when it is posted, so events already queued at the
    // time of Destroy are dropped as well.
    if (!destroyed_) events_.Raise(which);
  }

  SimulatedAdsSdk& sdk_;
  SimulatedAdsSdk::Kind kind_;
  size_t loadedEvent_, failedEvent_;
  std::atomic<State> state_{State::Idle};
  std::atomic<bool> destroyed_{false};
  EventSlots<N> events_;
};

class SimulatedInterstitial final : public FullScreenAd<InterstitialAd, 3> {
 public:
  enum : size_t { kLoaded, kFailed, kClosed };
  explicit SimulatedInterstitial(SimulatedAdsSdk& sdk)
      : FullScreenAd(sdk, SimulatedAdsSdk::Kind::Interstitial, kLoaded, kFailed) {}
  void OnAdLoaded(AdEvent h) override { events_.Set(kLoaded, std::move(h)); }
  void OnAdClosed(AdEvent h) override { events_.Set(kClosed, std::move(h)); }
  void Show() override {
    if (!destroyed_) ShowAs(AdOverlay::Kind::Interstitial, -1, -1, kClosed);
  }
  // Only silences the events: a showing already on the overlay stays there until it is closed.
  void Destroy() override { destroyed_ = true; }
};

class SimulatedRewarded final : public FullScreenAd<RewardedAd, 5> {
 public:
  enum : size_t { kLoaded, kFailed, kOpening, kEarned, kClosed };
  explicit SimulatedRewarded(SimulatedAdsSdk& sdk)
      : FullScreenAd(sdk, SimulatedAdsSdk::Kind::Rewarded, kLoaded, kFailed) {}
  void OnAdLoaded(AdEvent h) override { events_.Set(kLoaded, std::move(h)); }
  void OnAdFailedToLoad(AdEvent h) override { events_.Set(kFailed, std::move(h)); }
  void OnAdOpening(AdEvent h) override { events_.Set(kOpening, std::move(h)); }
  void OnUserEarnedReward(AdEvent h) override { events_.Set(kEarned, std::move(h)); }
  void OnAdClosed(AdEvent h) override { events_.Set(kClosed, std::move(h)); }
  void Show() override { ShowAs(AdOverlay::Kind::Rewarded, kOpening, kEarned, kClosed); }
};

// Whether the strip is up follows from three flags, guarded by mutex_ and recomputed by Refresh
// after each change. The object's address is what identifies it to the overlay.
class SimulatedBanner final : public BannerView, public std::enable_shared_from_this<SimulatedBanner> {
 public:
  enum : size_t { kLoaded, kFailed };
  explicit SimulatedBanner(SimulatedAdsSdk& sdk) : sdk_(sdk) {}
  // The overlay knows the banner by a bare pointer, which must not stay behind once the object is
  // gone.
  ~SimulatedBanner() override { sdk_.Overlay().SetBanner(this, false); }

  void OnAdLoaded(AdEvent h) override { events_.Set(kLoaded, std::move(h)); }
  void OnAdFailedToLoad(AdEvent h) override { events_.Set(kFailed, std::move(h)); }
  void LoadAd(const AdRequest&) override {
    sdk_.ScheduleLoad(SimulatedAdsSdk::Kind::Banner, [self = shared_from_this()](bool filled) {
      {
        std::lock_guard lock(self->mutex_);
        if (self->destroyed_) return;
        // A later load that fails does not take down a banner that has already loaded.
        self->loaded_ = self->loaded_ || filled;
        self->Refresh();
      }
      // Raised after the lock is released: a handler may call Hide or Show, which take this
      // non-recursive mutex.
      self->events_.Raise(filled ? kLoaded : kFailed);
    });
  }
  void Hide() override { Set(&SimulatedBanner::hidden_, true); }
  void Show() override { Set(&SimulatedBanner::hidden_, false); }
  void Destroy() override { Set(&SimulatedBanner::destroyed_, true); }

 private:
  // The flag and the overlay change under one lock, so calls from two threads cannot leave the
  // strip in the state of the older one.
  void Set(bool SimulatedBanner::*flag, bool value) {
    std::lock_guard lock(mutex_);
    this->*flag = value;
    Refresh();
  }
  /// A loaded banner shows by itself unless hidden. Called with the lock held.
  void Refresh() { sdk_.Overlay().SetBanner(this, loaded_ && !hidden_ && !destroyed_); }

  SimulatedAdsSdk& sdk_;
  std::mutex mutex_;
  bool loaded_ = false, hidden_ = false, destroyed_ = false;
  EventSlots<2> events_;
};

}  // namespace

SimulatedAdsSdk::SimulatedAdsSdk(SimulatedAdsConfig config)
    : virtual_(config.virtualTime),
      overlay_(config.overlay),
      fillRate_(config.fillRate),
      latencyMs_(config.latencyMs),
      rng_(config.seed),
      thread_(std::make_unique<SdkThread>()) {}

SimulatedAdsSdk::~SimulatedAdsSdk() {
  // Tasks hold ad objects, whose teardown reaches the overlay: they go while it is still there.
  thread_.reset();
  held_.clear();
}

void SimulatedAdsSdk::Post(milliseconds delay, std::function<void()> task) {
  if (!virtual_) return thread_->Post(delay, std::move(task));
  std::lock_guard lock(heldMutex_);
  // Milliseconds become seconds here: 500 posted at now_ = 2.0 is due at 2.5.
  held_.push_back({now_ + static_cast<double>(delay.count()) / 1000, nextSeq_++, std::move(task)});
}

void SimulatedAdsSdk::RunDue() {
  std::vector<Held> due;
  {
    std::lock_guard lock(heldMutex_);
    // Tasks not yet due are kept at the front and the due ones moved out, so that they run without
    // heldMutex_, which Post needs when a task posts again.
    auto split =
        std::stable_partition(held_.begin(), held_.end(), [&](const Held& h) { return h.due > now_; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(held_.end()));
    held_.erase(split, held_.end());
  }
  // A long frame can make several tasks due together: one due at 1.0 runs before one due at 1.2,
  // even if it was posted later.
  std::stable_sort(due.begin(), due.end(), [](const Held& a, const Held& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (Held& h : due) thread_->Post(milliseconds(0), std::move(h.run));
  // Waiting here ties the events to this frame, whatever the machine's speed.
  thread_->WaitIdle();
}

void SimulatedAdsSdk::Frame(Input& input, float unscaledDelta, Vec2 screen) {
  if (virtual_) {
    {
      std::lock_guard lock(heldMutex_);
      now_ += unscaledDelta;
    }
    // Twice: what a task posts (an interstitial shown on its loaded event) is due at once too.
    RunDue();
    RunDue();
  }
  overlay_.Frame(input, unscaledDelta, screen);
  // Events the overlay has just posted, such as earned or closed, reach the game before this Frame
  // returns.
  if (virtual_) RunDue();
}

void SimulatedAdsSdk::Initialize(AdEvent done) {
  Post(milliseconds(0), [done = std::move(done)] {
    if (done) done();
  });
}

// The arguments are not used: every banner gets the same simulated strip, whatever its unit, size
// or position.
std::shared_ptr<BannerView> SimulatedAdsSdk::CreateBanner(const std::string&, AdSize, AdPosition) {
  return std::make_shared<SimulatedBanner>(*this);
}

std::shared_ptr<InterstitialAd> SimulatedAdsSdk::CreateInterstitial(const std::string&) {
  return std::make_shared<SimulatedInterstitial>(*this);
}

std::shared_ptr<RewardedAd> SimulatedAdsSdk::CreateRewarded(const std::string&) {
  return std::make_shared<SimulatedRewarded>(*this);
}

void SimulatedAdsSdk::ScheduleLoad(Kind kind, std::function<void(bool filled)> done) {
  ++loads_[static_cast<int>(kind)];
  // The latency is read when the load is asked for, with a negative one counting as 0, but the
  // fill rate only when the load completes. Drawing inside the task keeps rng_ on the SDK's
  // thread, so it needs no lock. The bare `this` holds because the destructor drops waiting tasks
  // before the other members go.
  Post(milliseconds(std::max(0, latencyMs_.load())), [this, done = std::move(done)] {
    const bool filled = rng_.Chance(fillRate_.load());
    done(filled);
  });
}

}  // namespace upshot

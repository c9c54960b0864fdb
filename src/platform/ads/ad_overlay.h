#pragma once
// What the simulated ad network puts on the screen: a full-screen test advert (rewarded or
// interstitial) with a countdown and a close button, and a banner strip at the bottom.
//
// A showing counts down on real time (in a headless run, the backend's fixed frame time). On the
// desktop the player closes it with its button, Escape or the pad's east button: early, during
// the countdown, it earns nothing; after the countdown the reward is earned. Without a player
// (headless) it closes by itself once the countdown is over, or at its first frame when told to
// close early. Keys and pads reach the game underneath no more than the pointer does.
//
// Begin and the banner calls may come from the SDK's thread; Frame and Shapes from the main
// thread. The callbacks of a showing run on the main thread, inside Frame, with no lock held.

#include "platform/render/screen_overlay.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace upshot {

class AdOverlay final : public ScreenOverlay {
 public:
  enum class Kind { Rewarded, Interstitial };

  struct Options {
    bool closesBySelf = false;  ///< headless: nobody presses the close button
    bool closeEarly = false;    ///< every showing closes before its reward
    float rewardedSeconds = 5;
    float interstitialSeconds = 3;
  };
  /// `opened` runs inside Begin (under the overlay's lock: it may only post elsewhere),
  /// `earned` when the countdown of a rewarded showing ends, `closed` when it is closed.
  struct Showing {
    Kind kind = Kind::Rewarded;
    std::function<void()> opened;
    std::function<void()> earned;
    std::function<void()> closed;
  };

  explicit AdOverlay(Options options) : options_(options) {}

  /// Puts a showing on the screen; false (and nothing changes) while another one is up.
  bool Begin(Showing showing);
  bool IsShowing() const;
  /// Whether a showing is up with its countdown over: its close button now earns the reward
  /// (what a player waits for before closing it).
  bool CountdownOver() const;
  /// Shows or takes down the banner strip of banner `who` (one banner is up at a time).
  void SetBanner(const void* who, bool shown);
  bool BannerShown() const;

  void Frame(Input& input, float unscaledDelta, Vec2 screen) override;
  void ShapesInto(Vec2 screen, std::vector<OverlayShape>& out) const override;

  /// Where the close button sits on a screen of `screen` px (pointer coordinates).
  static void CloseButton(Vec2 screen, Vec2& min, Vec2& size);

 private:
  void Close(std::unique_lock<std::mutex>& lock);

  Options options_;
  mutable std::mutex mutex_;
  bool showing_ = false;
  Showing current_;
  float remaining_ = 0;
  bool earned_ = false;
  bool pressedOnClose_ = false;
  const void* banner_ = nullptr;
};

}  // namespace upshot

#pragma once
// The coin counter's show: the balance is the Wallet's, and every credit and purchase goes
// through it; this counts the counter label to each new balance it hears of (with a flight of
// coins toward it for credits), and pays the coins-for-advert offer's views.

#include "foundation/event_manager.h"
#include "foundation/prefs.h"
#include "foundation/singleton.h"
#include "foundation/wallet.h"
#include "platform/common/math.h"
#include "platform/core/ref.h"

#include <utility>

namespace upshot {

class BasePanel;
class SceneObject;
class UiLabel;

class CoinManager : public Singleton<CoinManager>, public Tool::IEventListener<CoinsChanged> {
 public:
  // Configured in the scene.
  Ref<UiLabel> totalCoinText;  ///< the counter
  /// Where the coin flight lands; when empty, the world point drawn under the counter.
  Ref<SceneObject> flightTarget;
  /// The coins-for-advert offer (a UIViewAdPanel, held through the panels' common face since it
  /// sits above this folder); its calls are skipped while it is not configured.
  Ref<BasePanel> viewAdPanel;

  struct Tuning {
    Vec3 flightStart{0, 3, 0};  ///< where credited coins fly from
    int flightCount = 10;       ///< flight size given to CoinAnimation
    float countDelay = 1;       ///< seconds before the counter starts counting
    float countSeconds = 1;     ///< length of the count
  } tuning;

  /// Coins the coins-for-advert offer pays a view: about two levels' earnings, so that the
  /// offer helps a player over a price without making the levels' coins pointless.
  static constexpr int kAdCoinReward = 400;
  /// Views the offer pays a day (by the trusted date); the offer states what is left.
  static constexpr int kAdCoinViewsPerDay = 3;

  /// Views of the coins-for-advert offer still paid today (0 to kAdCoinViewsPerDay).
  static int AdCoinViewsLeft();

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;
  /// A change of the balance: the flight (for a credit), then the count over about 2 seconds.
  void OnEvent(const CoinsChanged& change) override;

  /// Offers coins for an advert (skipped while that panel is not configured).
  void ShowTips();
  void CloseViewAd();
  /// Where a flight of credited coins lands, in world space: flightTarget, else the world point
  /// under the counter's centre on screen (flightStart without a counter or a camera).
  Vec3 FlightTarget() const;

 private:
  /// The counter shows the compact text of the balance.
  void ShowBalance();
  /// The counter shows `value` as the balance is shown (only when the digits change).
  void ShowCounting(float value);
  void RunCount(float from, int coin);

  long long shownCount_ = 0;  ///< last value written while counting, to skip equal texts
};

}  // namespace upshot

#pragma once
// The coin balance, the only currency. Every credit and debit goes through CoinCount, which
// stores the new balance at once and then counts the counter label up (with a flight of coins
// toward it for credits).

#include "foundation/prefs.h"
#include "foundation/singleton.h"
#include "platform/common/math.h"
#include "platform/core/ref.h"

namespace upshot {

class BasePanel;
class SceneObject;
class UiLabel;

class CoinManager : public Singleton<CoinManager> {
 public:
  /// The balance, shared by every scene; read from "TotalCoin" on the manager's first frame.
  static inline int totalCoin = 0;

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
  void OnFirstFrame() override;
  void OnDestroyed() override;

  /// Credits (positive) or debits (negative) the balance, saturating at the limits of a 32-bit
  /// integer; stores it at once, then animates the counter over about 2 seconds of game time.
  /// Without an engine only the balance and the store change.
  static void CoinCount(int coin) { CoinCount(coin, PrefsBatch()); }
  /// As CoinCount, the balance stored in one commit with the rest of the outcome (`with`: the
  /// item bought, the claim taken).
  static void CoinCount(int coin, PrefsBatch with);
  /// Credits or debits the balance and stores it with `with` in one commit, without the show:
  /// for an outcome decided before it is shown (a won level). ShowCredit plays it later.
  static void Bank(int coin, PrefsBatch with);
  /// The counter's show of a credit banked earlier: the flight, and the count from the
  /// balance before it. Changes nothing stored.
  static void ShowCredit(int coin);
  /// Offers coins for an advert (skipped while that panel is not configured).
  void ShowTips();
  void CloseViewAd();

  /// The balance after adding `coin` to `balance`, held at the int limits instead of wrapping.
  static int SaturatedAdd(int balance, int coin);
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

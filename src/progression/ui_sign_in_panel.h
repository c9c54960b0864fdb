#pragma once
// The seven-day sign-in: once per calendar day of the device's own clock the player takes the
// next entry of the row (coins, or on a box day a ball and later coins). The row advances one
// entry per claim, wraps after the last and never resets for days missed.

#include <functional>
#include <vector>

#include "foundation/prefs.h"
#include "foundation/singleton.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"

namespace upshot {

class Day;
class UiImage;
class UiLabel;

class UISignInPanel : public Singleton<UISignInPanel> {
 public:
  // Configured in the scene.
  std::vector<Ref<Day>> rewardsList;  ///< the entries, in display order
  Ref<SceneObject> win;               ///< the window, popped in and out
  Ref<SceneObject> tips;              ///< the notice of a press on an entry that cannot be claimed
  int signDays = 0;                   ///< claims as the row shows them
  Ref<SceneObject> doubleReward;      ///< the double-reward popup (nothing opens it)
  Ref<UiLabel> rewardText;
  Ref<SceneObject> no;
  int rewardCoin = 0;                 ///< coins of the current box
  Ref<SceneObject> boxPanel;          ///< the box reward popup
  Ref<SceneObject> boxBg;             ///< its background, grown in
  std::vector<Sprite> bulletList;     ///< the balls of the first and second box
  /// Shows the store item of the first and second box unlocked (the store's own Unlock; the
  /// key is written here). An empty slot only writes the key: the store reads it when it next
  /// initializes.
  std::vector<std::function<void()>> unlockList;
  Ref<UiImage> rewardIcon;            ///< the ball of a ball box
  Ref<SceneObject> coinIcon;          ///< the coins of a coin box
  bool isSkinReward = false;

  struct Tuning {
    int boxCoins = 1500;        ///< a box once both balls are given
    float tipsRise = 150;       ///< how far the notice rises, canvas units
    float tipsSeconds = 0.5f;
    float boxSeconds = 0.5f;    ///< the box popup grows in
  } tuning;

  void OnFirstFrame() override;

  /// A new day has begun: today by the device's local clock is a later date than "LastTime".
  static bool IsNewDay();

  /// Builds the row from the claims so far.
  void InitDailyPanel();
  /// One more claim; the write of "SignNum", to be committed with the claim.
  PrefsBatch AddSignDays();
  /// The notice rises and goes.
  void ShowTips();
  /// Prepares the box of today's box day and shows its popup; its content is committed with
  /// `claim` (the day's claim): a ball at once, coins as owed until GetBoxReward.
  void OpenBox(PrefsBatch claim = {});
  /// The box popup's button: takes a coin box's coins, then closes the popup and the panel.
  void GetBoxReward();
  /// The coins of a coin box opened and not yet claimed (0: none), kept across games.
  static int OwedBoxCoin();
  /// Opens the panel; with a coin box owed from an earlier game, with that box shown.
  void Active();
  void UnActive();
  void ShowDoubleReward(int value);
  // The sign-in has no doubling by advert: both do nothing.
  void ViewAd() {}
  void GetDoubleReward() {}

 private:
  /// Shows the box popup: a ball box's ball or a coin box's coins (rewardCoin).
  void ShowBox(int ball);
};

}  // namespace upshot

#pragma once
// The victory settlement: the box progress, the chapter map with the levels won so far, the run's
// coins counting up, and the three ways on: double the coins by advert, the next level, or home.
// The won run stored the next level and its coins when it was decided (GameManager::BankVictory);
// the settlement raises the level in play once its window has popped in and shows the credit as
// the player leaves.

#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/tween.h"
#include "screens/settle_panel.h"
#include "screens/ui_mrg.h"

#include <vector>

namespace upshot {

class Point;
class RectTransform;
class UiLabel;
class UiSlider;

class UISuccessSettlePanel : public SettlePanel<UISuccessSettlePanel> {
 public:
  static constexpr PanelSlot kSlot = PanelSlot::SuccessSettle;
  // Configured in the scene.
  Ref<SceneObject> boxPanel;             ///< the box progress display
  Ref<UiSlider> slider;                  ///< box progress, 0 to 1
  Ref<UiLabel> progressText;             ///< box progress in per cent
  Ref<SceneObject> win;                  ///< the window that pops in and out
  std::vector<Ref<Point>> mapPointList;  ///< one per ordinary level of a chapter, in order
  Ref<SceneObject> mapCommon;            ///< the chapter map (holds the points)
  Ref<SceneObject> mapBoss;              ///< shown instead of the map after a boss level
  Ref<UiLabel> mapLevelText;             ///< the level title
  Ref<RectTransform> coin;               ///< the coin counter, slid into view
  Ref<UiLabel> collectedText;            ///< the run's coins
  Ref<SceneObject> doubleBtn;            ///< double the coins by advert

  struct Tuning {
    float boxSeconds = 1.5f;  ///< the box bar's fill by one level
    float coinShownY = -61;   ///< anchored y the coin counter slides to
    float coinSlideSeconds = 1;
    float countSeconds = 1;      ///< the coins' count-up
    float pointInterval = 0.1f;  ///< between two points lighting up
    float coverDelay = 1;        ///< next level: seconds before the HUD's cover grows
    float coverSeconds = 1;      ///< ... and after, before the next level is there
    float homeDelay = 0.5f;      ///< home: seconds before the start screen is back
  } tuning;

  /// Plays "Success" and opens the settlement with the box progress.
  void Active() override;
  /// The double button: a rewarded advert for doubled coins.
  void ViewAd();
  /// The advert's reward: the run's coins doubled (the extra stored at once), then the next
  /// level; paid once, also after Next was pressed.
  void DoubleCollected();
  /// The double's reward when no settlement that asked for it is left (a scene was loaded before
  /// the reward arrived): pays the extra coins owed since the advert was asked for, once, and
  /// shows them joining the balance. Returns the coins paid (0 when none were owed).
  static int PayOwedDouble();
  /// The next-level button: coins credited, the screen covered, the next level laid out (or the
  /// boss scene, or back to "Main" after a boss).
  void NextLevel();
  /// Shows the run's coins joining the balance (stored when the level was won).
  void GetCoin();
  /// The home button: coins credited and the start screen back ("Main" loaded after a boss).
  void BackHome();
  /// Closes the window; health and bullets are full again for the next run.
  void UnActive() override;

  /// Registers the panel's advert reward with the ad manager, and drops it when the panel goes.
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void BoxProgress();
  void ShowActive();
  void ShowSettle();
  Routine LightMapPoint(int value);
  /// Counts collectedText from `from` to `to`, then shows `to` in its compact form.
  void CountCoins(int from, int to);

  Tween count_;                 ///< the coins' count-up under way
  bool isDoubleAsked_ = false;  ///< the double's advert was asked for from this settlement
  bool isDoublePaid_ = false;   ///< ... and its reward paid
};

}  // namespace upshot

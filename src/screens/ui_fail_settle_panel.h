#pragma once
// The defeat settlement: the level title and the chapter map up to the level just lost, and the
// three ways on: revive by advert (the run goes on where the character fell), restart the
// level, or home. The coins of a lost run are not credited; a revived run keeps them.

#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/render/sprite.h"
#include "screens/settle_panel.h"
#include "screens/ui_mrg.h"

#include <vector>

namespace upshot {

class UiImage;
class UiLabel;

class UIFailSettlePanel : public SettlePanel<UIFailSettlePanel> {
 public:
  static constexpr PanelSlot kSlot = PanelSlot::FailSettle;
  // Configured in the scene.
  Ref<SceneObject> win;                    ///< the window that pops in and out
  std::vector<Ref<UiImage>> mapPointList;  ///< one per ordinary level of a chapter, in order
  Ref<SceneObject> mapCommon;              ///< the chapter map (holds the points)
  Ref<SceneObject> mapBoss;                ///< shown instead of the map when a boss level is lost
  Ref<UiLabel> mapLevelText;               ///< the level title: not cleared
  Ref<UiLabel> climbedText;                ///< how far up the level the character got
  /// 0: a level won in this chapter; 1: the level just lost.
  std::vector<Sprite> mapIconList;

  struct Tuning {
    float pointInterval = 0.1f;  ///< between two points appearing
    float reviveDelay = 0.5f;    ///< revive: seconds before the character is back
    float leaveDelay = 0.5f;     ///< restart and home: seconds before the next screen
  } tuning;

  /// Pops the window in; "Fail" and the chapter map follow once it is in.
  void Active() override;
  /// The revive button: a rewarded advert for a revive.
  void ViewAd();
  /// The advert's reward: the window closes and the character comes back where it fell.
  void Resurrect();
  /// The restart button: the same level laid out again ("Boss" loaded again after a boss).
  void Restart();
  /// The home button: the start screen back ("Main" loaded after a boss).
  void BackHome();
  /// Closes the window and fills health and bullets at once.
  void UnActive() override;

  /// Registers the panel's advert reward with the ad manager, and drops it when the panel goes.
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  void ShowSettle();
  Routine LightMapPoint(int value);
};

}  // namespace upshot

#pragma once
// One entry of the seven-day sign-in row. Its button is bound by the scene to GetReward (a coin
// day) or OpenBox (a box day); the panel sets its look from the day's claims.

#include "foundation/prefs.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/tween.h"

namespace upshot {

class UiButton;
class UiLabel;

class Day : public Component {
 public:
  // Configured in the scene.
  Ref<SceneObject> bg;          ///< shown with `received` once the entry is taken
  Ref<UiLabel> priceText;       ///< "X" and the amount
  int price = 0;                ///< coins of a coin day
  Ref<SceneObject> received;    ///< the taken mark
  Ref<SceneObject> checkedImg;  ///< the highlight of today's claimable entry
  Ref<SceneObject> claimBadge;  ///< its "Claim", which pulses while the entry waits
  Ref<UiButton> button;         ///< the entry's own button
  /// The entry can be claimed now. Stays true after the claim: the button, no longer
  /// clickable, is what stops a second one.
  bool isToday = false;

  struct Tuning {
    float pulseScale = 1.12f;   ///< the "Claim" badge grows to this and back
    float pulseSeconds = 0.6f;  ///< ... each way
  } tuning;

  void OnFirstFrame() override;

  /// -1 taken; 0 today's entry (claimable on a new day, else shown taken); any other value
  /// clears the taken look and leaves the rest as the scene made it.
  void ChangeStatus(int num);
  /// The claim of a coin day.
  void GetReward();
  /// The claim of a box day.
  void OpenBox();

 private:
  /// The look after a claim, and its writes added to `claim`: one more claim, "LastTime" today.
  void MarkClaimed(PrefsBatch& claim);
  void SetClickable(bool clickable);
  /// The "Claim" badge pulses while the entry can be claimed, and rests otherwise.
  void SetPulse(bool on);
  Tween pulse_;
};

}  // namespace upshot

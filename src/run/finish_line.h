#pragma once
// The trigger above the last rows: touching it wins the level. Its picture stays in sight below
// the HUD's band at the top: while the trigger is behind the band, the picture waits just under
// it, so the goal shows from the moment it comes into the view.

#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <vector>

namespace upshot {

class ParticleSystem;
class RectTransform;

class FinishLine : public Component {
 public:
  std::vector<Ref<ParticleSystem>> blastList;  ///< bursts played on a win, in order
  Ref<SceneObject> picture;                    ///< the drawn line, a child of the trigger
  Ref<RectTransform> band;                     ///< the HUD's band at the top of the screen

  struct Tuning {
    float halfThickness = 0.6f;  ///< world units: half the picture's height, kept under the band
  } tuning;

  /// Clears the level, brings the ground back, plays the bursts and ends the run.
  void GameSettle();
  void ShowBlast();

  void OnTriggerBegin(Collider2D& other) override;
  void OnLateFrame() override;
  /// Where the picture stands now (world y); the trigger itself never moves.
  float PictureY() const;

 private:
  void KeepBelowBand();
};

}  // namespace upshot

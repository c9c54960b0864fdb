#pragma once
// A coin pickup scattered by gold blocks and gears. It swings in on the character along a
// ballistic arc and is worth 10 coins of the run when the character's trigger meets it.

#include "platform/core/component.h"
#include "platform/common/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace upshot {

class Coin : public Component {
 public:
  float moveSpeed = 2;             ///< homing gain per second (the scene sets it)
  float minBallisticAngle = 50;    ///< degrees
  float maxBallisticAngle = 75;    ///< degrees
  float ballisticAngle = 0;        ///< drawn each time the coin is enabled
  Vec3 targetDirection;            ///< the last vector from coin to character
  Ref<SceneObject> player;         ///< the character's object, taken when enabled
  /// Already counted into the run's coins (at the victory, while it still flew): its landing
  /// is only show.
  bool isCounted = false;

  struct Tuning {
    int worth = 10;  ///< coins of the run per pickup
  } tuning;

  /// Takes the character as target and starts homing.
  void OnEnabled() override;
  void OnTriggerBegin(Collider2D& other) override;

  /// One homing step of `deltaTime` seconds toward `target` (the displacement d x gain x dt
  /// turned by the heading); public so the law can be checked on its own.
  void HomeStep(Vec3 target, float deltaTime);

 private:
  Routine Homing();
};

}  // namespace upshot

#pragma once
// The blast nova: a ring that grows from nothing and sweeps away the blocks and traps it meets
// (walls excepted), without any reward. Its ring is a trigger on a body held in place: it pushes
// nothing, it only meets.

#include "platform/core/component.h"
#include "platform/core/tween.h"

namespace upshot {

class Nova : public Component {
 public:
  struct Tuning {
    float growSeconds = 0.5f;  ///< from scale 0 to 1, default easing
  } tuning;

  void OnEnabled() override;
  void OnCollisionBegin(const Collision& collision) override;
  void OnTriggerBegin(Collider2D& other) override;

 private:
  /// Takes `other` away if it is a block or a trap other than a wall.
  void Sweep(SceneObject& other);

  Tween grow_;  ///< the running growth, restarted by each enabling
};

}  // namespace upshot

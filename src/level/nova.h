#pragma once
// The blast nova: a ring that grows from nothing and sweeps away the blocks and traps it meets
// (walls excepted), without any reward.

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

 private:
  Tween grow_;  ///< the running growth, restarted by each enabling
};

}  // namespace upshot

#pragma once
// A spring: single use. Touched by the character or a bullet, it throws the character upward
// wherever it is and gives the bullet back.

#include "platform/core/component.h"

namespace upshot {

struct Template;

class Spring final : public Component {
 public:
  const Template* hitVFX = nullptr;
  const Template* blastVFX = nullptr;

  struct Tuning {
    float jumpForce = 15;  ///< upward impulse given to the character
  } tuning;

  void OnCollisionBegin(const Collision& collision) override;
};

}  // namespace upshot

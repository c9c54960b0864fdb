#pragma once
// A spinning gear that travels sideways, turning back at x = +-9 and off other blocks. It hurts
// the character on touch and breaks only to a bullet, dropping a coin.

#include "platform/core/component.h"
#include "platform/common/math.h"

namespace upshot {

struct Template;

class Gear final : public Component {
 public:
  float moveSpeed = 2;      ///< world units per second (the scene sets it)
  float rotateSpeed = 180;  ///< degrees per second about z (the scene sets it)
  Vec3 moveDirection{1, 0, 0};  ///< always (-1, 0, 0) or (1, 0, 0)
  const Template* blastVFX = nullptr;
  const Template* coinTemplate = nullptr;

  struct Tuning {
    float turnX = 9;  ///< the gear heads back at this distance from the middle
  } tuning;

  /// Draws a fresh direction each time the pool hands it out.
  void OnEnabled() override;
  void OnFrame() override;
  void OnCollisionBegin(const Collision& collision) override;
};

}  // namespace upshot

#pragma once
// A spinning gear that travels sideways, turning back at x = +-9 and off other blocks. It hurts
// the character on touch and breaks only to a bullet, dropping a coin.

#include "platform/common/math.h"
#include "platform/core/component.h"

namespace upshot {

struct Template;
class Rigidbody2D;

class Gear final : public Component {
 public:
  float moveSpeed = 2;          ///< world units per second (the scene sets it)
  float rotateSpeed = 180;      ///< degrees per second about z (the scene sets it)
  Vec3 moveDirection{1, 0, 0};  ///< always (-1, 0, 0) or (1, 0, 0)
  const Template* blastVFX = nullptr;
  const Template* coinTemplate = nullptr;

  struct Tuning {
    float turnX = 9;  ///< the gear heads back at this distance from the middle
  } tuning;

  Rigidbody2D* body = nullptr;  ///< own body, taken when created
  SceneObject* look = nullptr;  ///< the child "Look" that carries the picture and spins

  void OnCreated() override;
  /// Draws a fresh direction each time the pool hands it out.
  void OnEnabled() override;
  void OnFrame() override;
  void OnCollisionBegin(const Collision& collision) override;

 private:
  /// Gives the body the velocity of the current direction.
  void Drive();
};

}  // namespace upshot

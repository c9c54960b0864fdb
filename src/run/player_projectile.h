#pragma once
// The bullet: a pooled copy that flies straight along its own axes from the moment it is
// handed out and stops at the first thing it hits, except baffles (which turn it). It flies by
// its body's velocity; to meet blocks it needs a dynamic body without gravity (Box2D gives a
// kinematic body no contacts with static colliders).

#include "platform/common/math.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace upshot {

class CircleCollider2D;
class ParticleSystem;
class Rigidbody2D;

class PlayerProjectile : public Component {
 public:
  float moveSpeed = 20;         ///< world units per second of game time
  Vec3 moveDirection{1, 0, 0};  ///< direction of flight in the bullet's own axes
  Ref<SceneObject> trail;
  Ref<ParticleSystem> blast;  ///< burst on an obstacle or the boss
  /// Flying. A baffle sets it again after turning the bullet.
  bool isMove = false;
  CircleCollider2D* circleCollider2D = nullptr;  ///< own collider, taken when created

  void OnCreated() override;
  void OnEnabled() override;
  void OnFrame() override;
  void OnCollisionBegin(const Collision& collision) override;
  /// While it is flying, sends it along its own axes at its speed (after a turn, too).
  void Fly();

 private:
  void HoldStill();

  Rigidbody2D* body_ = nullptr;  ///< own body, taken when created
  float stoppedDrag_ = 0;        ///< the body's drag as built, for a stopped bullet
};

}  // namespace upshot

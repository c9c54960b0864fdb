#include "run/player_projectile.h"

#include "platform/core/engine.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/particle_system.h"
#include "run/game_manager.h"

namespace upshot {

void PlayerProjectile::OnCreated() {
  circleCollider2D = Owner().GetComponent<CircleCollider2D>();
  body_ = Owner().GetComponent<Rigidbody2D>();
  if (body_) stoppedDrag_ = body_->LinearDrag();
}

void PlayerProjectile::HoldStill() {
  // Whatever the contact gave the bullet must not carry it on; its drag holds it where it
  // stopped.
  if (!body_) return;
  body_->SetVelocity({0, 0});
  body_->SetAngularVelocity(0);
  body_->SetLinearDrag(stoppedDrag_);
}

void PlayerProjectile::Fly() {
  if (!isMove) return;
  // The bullet flies by its body's velocity, as the solver moves bodies, sweeping through each
  // step: moving its transform would teleport it every frame and wake what lies near. Without
  // drag it keeps its speed between the frames that set it.
  const Vec3 heading = GetTransform().Rotation() * moveDirection;
  if (body_) {
    body_->SetLinearDrag(0);
    body_->SetVelocity(heading.xy() * moveSpeed);
  } else {
    GetTransform().Translate(moveDirection * (moveSpeed * GetEngine().Clock().DeltaTime()));
  }
}

void PlayerProjectile::OnEnabled() {
  if (SceneObject* t = trail.Get()) t->SetActive(true);
  isMove = true;
  HoldStill();
  // A bullet that passed through the boss last time must hit it again.
  if (circleCollider2D && GameManager::InBossScene()) circleCollider2D->SetTrigger(false);
}

void PlayerProjectile::OnFrame() { Fly(); }

void PlayerProjectile::OnCollisionBegin(const Collision& collision) {
  SceneObject* other = collision.other;
  if (!other) return;
  // Baffles turn the bullet themselves and keep it flying.
  if (other->Name().find("Baffle") == std::string::npos) {
    if (SceneObject* t = trail.Get()) t->SetActive(false);
    isMove = false;
    HoldStill();
  }
  if (other->CompareTag("Obstacle")) {
    if (ParticleSystem* b = blast.Get()) b->Play();
  } else if (other->CompareTag("Boss")) {
    if (ParticleSystem* b = blast.Get()) b->Play();
    // Once it has hit the boss it passes through everything.
    if (circleCollider2D) circleCollider2D->SetTrigger(true);
  }
}

}  // namespace upshot

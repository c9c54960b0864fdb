#include "run/player_projectile.h"

#include "platform/core/engine.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/particle_system.h"
#include "run/game_manager.h"

namespace upshot {

void PlayerProjectile::OnCreated() { circleCollider2D = Owner().GetComponent<CircleCollider2D>(); }

void PlayerProjectile::HoldStill() {
  // The bullet flies by its transform; a body only lets it meet the blocks, so whatever the
  // contact gave it must not carry it on.
  if (Rigidbody2D* body = Owner().GetComponent<Rigidbody2D>()) {
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
  }
}

void PlayerProjectile::OnEnabled() {
  if (SceneObject* t = trail.Get()) t->SetActive(true);
  isMove = true;
  HoldStill();
  // A bullet that passed through the boss last time must hit it again.
  if (circleCollider2D && GameManager::InBossScene()) circleCollider2D->SetTrigger(false);
}

void PlayerProjectile::OnFrame() {
  if (isMove) GetTransform().Translate(moveDirection * (moveSpeed * GetEngine().Clock().DeltaTime()));
}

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

#include "level/gear.h"

#include "level/level_support.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody_2d.h"
#include "run/player.h"

namespace upshot {

void Gear::OnCreated() {
  body = Owner().GetComponent<Rigidbody2D>();
  look = Owner().FindChild("Look");
}

void Gear::OnEnabled() {
  moveDirection = GetEngine().GetRandom().Range(0, 2) == 0 ? Vec3{-1, 0, 0} : Vec3{1, 0, 0};
  Drive();
}

void Gear::Drive() {
  // The body travels by its velocity, as the solver moves bodies: moving its transform instead
  // would teleport it every frame, keeping it and everything near it awake.
  if (body) body->SetVelocity(moveDirection.xy() * moveSpeed);
}

void Gear::OnFrame() {
  const float dt = GetEngine().Clock().DeltaTime();
  // Only the picture spins: the body's circle looks the same at every angle.
  if (look) {
    Transform& t = look->GetTransform();
    t.SetLocalRotation(t.LocalRotation() * Quat::FromAngleZ(rotateSpeed * dt));
  }
  const float x = GetTransform().Position().x;
  if (x >= tuning.turnX)
    moveDirection = {-1, 0, 0};
  else if (x <= -tuning.turnX)
    moveDirection = {1, 0, 0};
  Drive();
}

void Gear::OnCollisionBegin(const Collision& collision) {
  SceneObject* other = collision.other;
  if (!other) return;
  if (other->CompareTag("Player")) {
    if (Player* player = other->GetComponent<Player>()) player->SetHurt();
  } else if (other->CompareTag("Obstacle")) {
    moveDirection.x = -moveDirection.x;
    Drive();
  } else if (other->CompareTag("Bullet")) {
    LevelSupport::PlaySound("HitSteel", 0.5f);
    const Vec3 position = GetTransform().Position();
    Owner().SetActive(false);
    LevelSupport::SpawnAt(blastVFX, position);
    LevelSupport::SpawnAt(coinTemplate, position);
    LevelSupport::GiveBulletBack();
  }
}

}  // namespace upshot

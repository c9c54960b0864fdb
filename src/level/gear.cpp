/*
 * Moves and spins the gear each frame and answers contacts by the tag of what it met.
 * moveDirection ties the two together: OnEnabled draws it, OnFrame travels along it, and both the
 * turning points and obstacle contacts change it.
 */
#include "level/gear.h"

#include "level/level_support.h"
#include "platform/core/engine.h"
#include "run/player.h"

namespace upshot {

void Gear::OnEnabled() {
  moveDirection = GetEngine().GetRandom().Range(0, 2) == 0 ? Vec3{-1, 0, 0} : Vec3{1, 0, 0};
}

void Gear::OnFrame() {
  const float dt = GetEngine().Clock().DeltaTime();
  Transform& t = GetTransform();
  t.SetLocalRotation(t.LocalRotation() * Quat::FromAngleZ(rotateSpeed * dt));
  t.SetPosition(t.Position() + moveDirection * (moveSpeed * dt));
  const float x = t.Position().x;
  // The direction is set rather than flipped, so a gear that is still past the limit on the next
  // frame keeps heading inward instead of turning back out.
  if (x >= tuning.turnX)
    moveDirection = {-1, 0, 0};
  else if (x <= -tuning.turnX)
    moveDirection = {1, 0, 0};
}

void Gear::OnCollisionBegin(const Collision& collision) {
  SceneObject* other = collision.other;
  if (!other) return;
  if (other->CompareTag("Player")) {
    if (Player* player = other->GetComponent<Player>()) player->SetHurt();
  } else if (other->CompareTag("Obstacle")) {
    moveDirection.x = -moveDirection.x;
  } else if (other->CompareTag("Bullet")) {
    LevelSupport::PlaySound("HitSteel", 0.5f);
    // Read once before the gear is deactivated, so blast and coin appear at the same spot.
    const Vec3 position = GetTransform().Position();
    Owner().SetActive(false);
    LevelSupport::SpawnAt(blastVFX, position);
    LevelSupport::SpawnAt(coinTemplate, position);
    LevelSupport::GiveBulletBack();
  }
}

}  // namespace upshot

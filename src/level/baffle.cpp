#include "level/baffle.h"

#include "level/level_support.h"
#include "run/player_projectile.h"

namespace upshot {

Vec2 Baffle::Reflect(Vec2 direction, Vec2 normal) {
  const Vec2 n = normal.Normalized();
  const float along = Vec2::Dot(direction, n);
  // The normal points from the bullet into the baffle: only a bullet still heading in is turned.
  if (along <= 0) return direction;
  return direction - n * (2 * along);
}

void Baffle::OnCollisionBegin(const Collision& collision) {
  SceneObject* other = collision.other;
  if (!other || !other->CompareTag("Bullet")) return;
  LevelSupport::PlaySound("Steel", 0.5f);
  PlayerProjectile* bullet = other->GetComponent<PlayerProjectile>();
  if (!bullet) return;
  bullet->isMove = true;
  // Our shots turn only about z, so mirroring their x angle would leave the heading as it was;
  // turn the bullet so that its flight direction is the reflected one instead.
  Transform& t = other->GetTransform();
  const Vec2 heading = (t.Rotation() * bullet->moveDirection).xy();
  const Vec2 reflected = Reflect(heading, collision.normal);
  if (reflected != heading) t.SetRotation(Quat::FromAngleZ(SignedAngleZ(heading, reflected)) * t.Rotation());
  // The contact took the speed it had into the baffle: it flies on at full speed.
  bullet->Fly();
}

}  // namespace upshot

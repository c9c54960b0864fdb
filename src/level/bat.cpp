#include "level/bat.h"

#include "level/level_support.h"
#include "platform/core/engine.h"
#include "platform/physics/collider_2d.h"
#include "run/player.h"

namespace upshot {

void Bat::OnCreated() { configuredRadius_ = radius; }

void Bat::OnEnabled() {
  isFollow = false;
  // Levels are laid out again in place with the same pooled bats: growing on each reuse would
  // wake them from ever farther away for as long as the game runs.
  radius = configuredRadius_ + tuning.radiusGrowth;
  GetTransform().SetLocalScale(Vec3::One());
}

void Bat::OnFrame() {
  Player* player = LevelSupport::ScenePlayer();
  if (!player) return;
  Transform& self = GetTransform();
  const Vec3 target = player->GetTransform().Position();
  const Vec3 here = self.Position();
  if (isFollow) {
    const Vec2 gap = target.xy() - here.xy();
    const float step = speed * speedScale * GetEngine().Clock().DeltaTime();
    const float distance = gap.Length();
    const Vec2 next = distance <= step || distance <= 0 ? target.xy() : here.xy() + gap * (step / distance);
    self.SetPosition({next.x, next.y, 0});
    // The sprite looks left; mirror it when the character is to the right.
    self.SetLocalScale(target.x <= next.x ? Vec3{1, 1, 1} : Vec3{-1, 1, 1});
  } else {
    const Vec3 gap = target - here;
    if (Vec3::Dot(gap, gap) < radius) isFollow = true;
  }
}

void Bat::OnTriggerBegin(Collider2D& other) {
  SceneObject& object = other.Owner();
  if (object.CompareTag("Bullet")) {
    LevelSupport::PlaySound("Bat", 1);
    const Vec3 position = GetTransform().Position();
    Owner().SetActive(false);
    object.SetActive(false);
    LevelSupport::SpawnAt(blastVFX, position);
    LevelSupport::GiveBulletBack();
  } else if (object.CompareTag("Player")) {
    if (Player* player = object.GetComponent<Player>()) player->SetHurt();
  }
}

}  // namespace upshot

#include "level/spring.h"

#include "level/level_support.h"
#include "run/player.h"

namespace upshot {

void Spring::OnCollisionBegin(const Collision& collision) {
  if (!collision.other || !LevelSupport::IsBulletOrPlayer(*collision.other)) return;
  LevelSupport::PlaySound("Up", 0.5f);
  Owner().SetActive(false);
  // A shot that hits the spring throws the character too, wherever it is.
  if (Player* player = LevelSupport::ScenePlayer()) player->JumpUp(tuning.jumpForce);
  const Vec3 position = GetTransform().Position();
  LevelSupport::SpawnAt(blastVFX, position);
  LevelSupport::SpawnAt(hitVFX, position);
  LevelSupport::GiveBulletBack();
}

}  // namespace upshot

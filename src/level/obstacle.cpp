/*
 * Ignores contacts other than a bullet or the character, then lets isDestroy choose between
 * removing the block and only marking the hit.
 */
#include "level/obstacle.h"

#include "level/level_support.h"

namespace upshot {

void Obstacle::OnCollisionBegin(const Collision& collision) {
  if (!collision.other || !LevelSupport::IsBulletOrPlayer(*collision.other)) return;
  if (isDestroy) {
    Owner().SetActive(false);
    LevelSupport::SpawnAt(blastVFX, GetTransform().Position());
  } else {
    LevelSupport::SpawnHitEffect(hitVFX, collision);
  }
}

}  // namespace upshot

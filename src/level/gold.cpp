#include "level/gold.h"

#include "foundation/common.h"
#include "foundation/pool_manager.h"
#include "foundation/store_keys.h"
#include "level/level_support.h"
#include "platform/physics/collider_2d.h"
#include "platform/core/engine.h"

namespace upshot {

void Gold::OnCollisionBegin(const Collision& collision) {
  if (!collision.other || !LevelSupport::IsBulletOrPlayer(*collision.other)) return;
  if (isDestroy) {
    const Vec3 position = GetTransform().Position();
    Owner().SetActive(false);
    LevelSupport::SpawnAt(blastVFX, position);
    Random& random = GetEngine().GetRandom();
    rewardCount = random.Range(tuning.minReward, tuning.maxReward + 1);
    for (int i = 0; i < rewardCount; ++i) {
      const Vec2 scatter = random.InsideUnitCircle();
      LevelSupport::SpawnAt(coinTemplate, {position.x + scatter.x, position.y + scatter.y, position.z});
    }
    // Only a shot earns its bullet back; bumping into the block is free but pays no bullet.
    if (collision.other->CompareTag("Bullet")) {
      LevelSupport::PlaySound("FireBall", 0.5f);
      LevelSupport::GiveBulletBack();
    }
  } else {
    LevelSupport::SpawnHitEffect(hitVFX, collision);
  }
  Common::AddProgress(StoreKey::GoldTask, 1);
}

void Gold::OnTriggerStay(Collider2D& other) {
  if (!other.Owner().CompareTag("Magnet")) return;
  Transform& self = GetTransform();
  const Vec3 from = self.Position();
  const Vec3 to = other.Owner().GetTransform().Position();
  const Vec3 gap = to - from;
  // Called once per physics step, so the pull is per step of game time, not per frame: the
  // speed holds at any frame rate and any number of steps in a frame.
  const float step = tuning.magnetSpeed * GetEngine().Clock().FixedDeltaTime();
  const float distance = gap.Length();
  self.SetPosition(distance <= step || distance <= 0 ? to : from + gap * (step / distance));
}

}  // namespace upshot

/*
 * Opens a box on a bullet's or the character's collision: it switches itself off, then grants a
 * random buff, returns a bullet and adds one to the box task's progress.
 */
#include "level/box.h"

#include "foundation/common.h"
#include "foundation/store_keys.h"
#include "level/level_support.h"
#include "level/props_manager.h"

namespace upshot {

void Box::OnCollisionBegin(const Collision& collision) {
  if (!collision.other || !LevelSupport::IsBulletOrPlayer(*collision.other)) return;
  LevelSupport::PlaySound("Box", 0.5f);
  Owner().SetActive(false);
  LevelSupport::SpawnAt(blastVFX, GetTransform().Position());
  if (PropsManager* props = PropsManager::Instance()) props->RandomBuff();
  LevelSupport::GiveBulletBack();
  Common::AddProgress(StoreKey::BoxTask, 1);
}

}  // namespace upshot

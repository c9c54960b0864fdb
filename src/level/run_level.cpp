/*
 * Passes level requests on to the obstacle and buff singletons, each looked up at the moment of
 * the call, so without an instance the request is dropped.
 */
#include "run/run_level.h"

#include "foundation/game_types.h"
#include "level/obstacle_manager.h"
#include "level/props_manager.h"
#include "level/ui_prop_item.h"
#include "platform/core/scene_object.h"

namespace upshot::RunLevel {

void Reload() {
  if (ObstacleManager* obstacles = ObstacleManager::Instance()) obstacles->Reload();
}

void Clear() {
  if (ObstacleManager* obstacles = ObstacleManager::Instance()) obstacles->Clear();
}

void ShowAllBuffs() {
  PropsManager* props = PropsManager::Instance();
  if (!props) return;
  for (BuffType b : {BuffType::Blast, BuffType::Bullet, BuffType::Jump, BuffType::Shield, BuffType::Magnetic})
    props->ShowBuff(b);
}

// Hides only the icon: PropItemEnd is not run, so the shield itself is left as it is.
void HideShieldTimer() {
  if (PropsManager* props = PropsManager::Instance())
    if (UIPropItem* item = props->shieldBuff.Get()) item->Owner().SetActive(false);
}

}  // namespace upshot::RunLevel

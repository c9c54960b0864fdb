/*
 * Each entry by a collider tagged "Player" requests one batch; colliders with other tags are
 * ignored.
 */
#include "level/spawn_split.h"

#include "level/obstacle_manager.h"
#include "platform/physics/collider_2d.h"

namespace upshot {

void SpawnSplit::OnTriggerBegin(Collider2D& other) {
  if (!other.Owner().CompareTag("Player")) return;
  if (ObstacleManager* manager = ObstacleManager::Instance()) manager->SpawnObstacle();
}

}  // namespace upshot

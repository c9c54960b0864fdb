/*
 * Offers level actions as free functions; those that work on the obstacle or props manager look up
 * its instance on each call and do nothing when there is none.
 */
#include "run/run_level.h"

#include <climits>

#include "foundation/game_types.h"
#include "level/coin.h"
#include "level/coin_manager.h"
#include "level/obstacle_manager.h"
#include "level/props_manager.h"
#include "level/ui_prop_item.h"
#include "platform/core/engine.h"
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

void HideShieldTimer() {
  if (PropsManager* props = PropsManager::Instance())
    if (UIPropItem* item = props->shieldBuff.Get()) item->Owner().SetActive(false);
}

int TakeFlyingCoins() {
  Engine* engine = Engine::Current();
  if (!engine) return 0;
  long long sum = 0;
  // Marking a coin as counted keeps its worth from being taken twice, so a second call adds only
  // coins not yet marked. The sum is kept in a long long and capped at INT_MAX on return.
  for (Coin* coin : engine->FindComponents<Coin>()) {
    if (coin->isCounted) continue;
    coin->isCounted = true;
    sum += coin->tuning.worth;
  }
  return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

void Bank(int coin, const PrefsBatch& with) { CoinManager::Bank(coin, with); }

}  // namespace upshot::RunLevel

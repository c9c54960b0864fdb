#include "level/boss_drop.h"

#include "level/level_support.h"
#include "platform/core/engine.h"
#include "platform/physics/collider_2d.h"
#include "run/game_manager.h"

namespace upshot {

// The pilot looks for the drops each frame of the fight: a roster spares it a walk of the scene.
BossDrop::BossDrop() { JoinRoster(Engine::kTargetRoster); }

void BossDrop::OnTriggerBegin(Collider2D& other) {
  if (!LevelSupport::IsBulletOrPlayer(other.Owner())) return;
  const Vec3 position = GetTransform().Position();
  Owner().SetActive(false);
  LevelSupport::SpawnAt(blastVFX, position);
  Grant();
}

void BossDrop::Grant() {
  switch (kind) {
    case Kind::Health:
      LevelSupport::PlaySound("Rise", 0.5f);
      LevelSupport::GiveHealthBack();
      break;
    case Kind::Bullets:
      LevelSupport::PlaySound("BulletBuff", 0.5f);
      LevelSupport::RefillBullets();
      break;
    case Kind::Coins:
      LevelSupport::PlaySound("CollectCoin", 0.5f);
      // A bag caught once the boss is beaten comes after the win was banked: counting it would
      // show coins the settlement never credits.
      if (GameManager* gm = GameManager::Instance()) gm->run.AddCoins(coins);
      break;
  }
}

}  // namespace upshot

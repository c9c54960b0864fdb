#include "level/coin.h"

#include "level/level_support.h"
#include "platform/core/engine.h"
#include "platform/physics/collider_2d.h"
#include "run/game_manager.h"
#include "run/player.h"

#include <cmath>

namespace upshot {

void Coin::OnEnabled() {
  isCounted = false;
  Player* character = LevelSupport::ScenePlayer();
  player = character ? &character->Owner() : nullptr;
  StartRoutine(Homing());
}

Routine Coin::Homing() {
  ballisticAngle = GetEngine().GetRandom().Range(minBallisticAngle, maxBallisticAngle);
  while (Owner().ActiveInHierarchy()) {
    // The coin waits where it is while the character is away (dead, or not in the scene).
    if (SceneObject* target = player.Get(); target && target->ActiveInHierarchy())
      HomeStep(target->GetTransform().Position(), GetEngine().Clock().DeltaTime());
    co_await NextFrame();
  }
}

void Coin::HomeStep(Vec3 target, float deltaTime) {
  Transform& t = GetTransform();
  const Vec3 here = t.Position();
  targetDirection = target - here;
  // Not a straight chase: the heading leads the line of sight by the ballistic angle, so the
  // coin swings round and comes in on an arc.
  const float heading = std::atan2(targetDirection.y, targetDirection.x) * kRadToDeg + ballisticAngle;
  t.SetRotation(Quat::FromAngleZ(heading));
  t.Translate(targetDirection * (moveSpeed * deltaTime));
}

void Coin::OnTriggerBegin(Collider2D& other) {
  if (!other.Owner().CompareTag("Player")) return;
  LevelSupport::PlaySound("CollectCoin", 0.1f);
  // Coins that were flying at the win were counted then; any caught after it would show coins
  // the settlement never credits.
  if (GameManager* game = GameManager::Instance(); game && !isCounted) game->run.AddCoins(tuning.worth);
  Owner().SetActive(false);
}

}  // namespace upshot

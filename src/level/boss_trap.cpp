#include "level/boss_trap.h"

#include "level/level_support.h"
#include "platform/core/engine.h"
#include "platform/physics/collider_2d.h"
#include "run/game_manager.h"
#include "run/player.h"

namespace upshot {

// The pilot looks for the traps each frame of the fight: a roster spares it a walk of the scene.
BossTrap::BossTrap() { JoinRoster(Engine::kTargetRoster); }

void BossTrap::OnFrame() {
  if (!GameManager::InRun()) return;
  const float dt = GetEngine().Clock().DeltaTime();
  Transform& t = GetTransform();
  Vec3 p = t.Position();
  p.y -= fallSpeed * dt;
  t.SetPosition(p);
  t.SetLocalEuler({0, 0, t.LocalEuler().z + spinSpeed * dt});
  if (p.y < floorY) Owner().SetActive(false);
}

void BossTrap::OnTriggerBegin(Collider2D& other) {
  SceneObject& object = other.Owner();
  if (object.CompareTag("Bullet")) {
    LevelSupport::PlaySound("Bat", 1);
    object.SetActive(false);
    Burst();
  } else if (object.CompareTag("Player")) {
    if (Player* player = object.GetComponent<Player>()) player->SetHurt();
    Burst();
  }
}

void BossTrap::Burst() {
  const Vec3 position = GetTransform().Position();
  Owner().SetActive(false);
  LevelSupport::SpawnAt(blastVFX, position);
}

}  // namespace upshot

#include "run/magma.h"

#include "platform/core/engine.h"
#include "platform/physics/collider_2d.h"
#include "run/game_manager.h"
#include "run/player.h"

#include <algorithm>

namespace upshot {

void Magma::OnCreated() {
  if (SceneObject* s = magmaSprite.Get()) pictureStart_ = s->GetTransform().LocalPosition();
}

void Magma::OnFrame() {
  const float dt = GetEngine().Clock().DeltaTime();
  if (SceneObject* s = magmaSprite.Get()) {
    Transform& t = s->GetTransform();
    t.Translate(Vec3{-1, 0, 0} * (horizontalSpeed * dt));
    // The picture is wider than the screen: jumping back by whole tiles looks seamless, and
    // it keeps the height and depth the scene gave it.
    if (tuning.wrapDistance > 0 && t.LocalPosition().x <= pictureStart_.x - tuning.wrapDistance)
      t.SetLocalPosition(t.LocalPosition() + Vec3{tuning.wrapDistance, 0, 0});
  }
  if (GameManager::InRun() && !waitsForShot) GetTransform().Translate(Vec3{0, 1, 0} * (verticalSpeed * dt));
}

void Magma::OnTriggerBegin(Collider2D& other) {
  if (!GameManager::InRun()) return;
  SceneObject& o = other.Owner();
  if (o.Name().find("Wall") == std::string::npos && (o.CompareTag("Obstacle") || o.CompareTag("Trap"))) {
    o.SetActive(false);  // back to its pool
    return;
  }
  if (o.CompareTag("Player")) PlayerDeath();
}

void Magma::OnTriggerStay(Collider2D& other) {
  // A character still in the lava once the shield's bounce has had its moment would otherwise
  // sink through it unharmed, with the run never ending.
  if (!GameManager::InRun() || !other.Owner().CompareTag("Player")) return;
  if (GetEngine().Clock().Time() >= graceEnds_) PlayerDeath();
}

void Magma::PlayerDeath() {
  GameManager* gm = GameManager::Instance();
  Player* p = gm ? gm->player.Get() : nullptr;
  if (!p) return;
  if (waitsForShot) {
    // Still learning to fly: the lava is a springboard until the first shot.
    p->JumpUp(tuning.shieldBounce);
    graceEnds_ = GetEngine().Clock().Time() + tuning.shieldGrace;
    return;
  }
  if (!p->isProtected) {
    p->SetDeath();
    return;
  }
  // The shield takes the lava once and throws the character clear.
  p->JumpUp(tuning.shieldBounce);
  p->ShieldEnd();
  graceEnds_ = GetEngine().Clock().Time() + tuning.shieldGrace;
}

void Magma::SetInitPosition() { GetTransform().SetLocalPosition(tuning.startPosition); }

void Magma::ChangeSpeed() {
  if (tuning.levelsPerSpeedUnit > 0)
    verticalSpeed = static_cast<float>(GameManager::Level()) / tuning.levelsPerSpeedUnit;
}

float Magma::SpeedForLevel(int level) const {
  const int beyond = level > tuning.paceRampFrom ? level - tuning.paceRampFrom : 0;
  const float speed =
      std::min(tuning.paceBase + tuning.pacePerLevel * static_cast<float>(beyond), tuning.paceMax);
  if (tuning.paceEasePerLevel <= 0 || level <= tuning.paceEaseFrom) return speed;
  const float eased = speed - tuning.paceEasePerLevel * static_cast<float>(level - tuning.paceEaseFrom);
  return std::max(eased, std::min(tuning.paceLeast, speed));
}

}  // namespace upshot

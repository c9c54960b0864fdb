/*
 * Regrows the ring from zero at each enabling and deactivates Obstacle and Trap objects it
 * touches, unless their name contains "Wall".
 */
#include "level/nova.h"

#include "platform/core/tweens.h"

namespace upshot {

void Nova::OnEnabled() {
  // A growth still running would compete with the new one for the scale.
  grow_.Kill();
  GetTransform().SetLocalScale({0, 0, 0});
  grow_ = Tweens::Scale(GetTransform(), 1.0f, tuning.growSeconds);
}

void Nova::OnCollisionBegin(const Collision& collision) {
  SceneObject* other = collision.other;
  if (!other) return;
  if (!other->CompareTag("Obstacle") && !other->CompareTag("Trap")) return;
  if (other->Name().find("Wall") != std::string::npos) return;
  other->SetActive(false);
}

}  // namespace upshot

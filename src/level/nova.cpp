#include "level/nova.h"

#include "platform/core/tweens.h"
#include "platform/physics/collider_2d.h"

namespace upshot {

void Nova::OnEnabled() {
  // A growth still running would compete with the new one for the scale.
  grow_.Kill();
  GetTransform().SetLocalScale({0, 0, 0});
  grow_ = Tweens::Scale(GetTransform(), 1.0f, tuning.growSeconds);
}

void Nova::OnCollisionBegin(const Collision& collision) {
  if (collision.other) Sweep(*collision.other);
}

void Nova::OnTriggerBegin(Collider2D& other) {
  // Only solid shapes are swept: a bat's trigger passes, as it always has.
  if (!other.IsTrigger()) Sweep(other.Owner());
}

void Nova::Sweep(SceneObject& other) {
  if (!other.CompareTag("Obstacle") && !other.CompareTag("Trap")) return;
  if (other.Name().find("Wall") != std::string::npos) return;
  other.SetActive(false);
}

}  // namespace upshot

#include "level/steel.h"

#include "level/level_support.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/core/scene_object.h"

namespace upshot {

void Steel::OnCreated() {
  rig = Owner().GetComponent<Rigidbody2D>();
  if (rig) initialConstraints_ = rig->GetConstraints();
}

void Steel::OnEnabled() {
  // A freeze still pending when the block went back to the pool died with it; without this
  // the block would come out again loose and never freeze.
  if (!rig) return;
  rig->SetConstraints(initialConstraints_);
  rig->SetVelocity({0, 0});
  rig->SetAngularVelocity(0);
}

void Steel::OnFirstFrame() { rig = Owner().GetComponent<Rigidbody2D>(); }

void Steel::OnCollisionBegin(const Collision& collision) {
  if (!collision.other || !LevelSupport::IsBulletOrPlayer(*collision.other)) return;
  if (collision.other->CompareTag("Bullet")) {
    LevelSupport::PlaySound("Steel", 0.5f);
    LevelSupport::SpawnHitEffect(hitVFX, collision);
  }
  // A copy handed out by the pool can be hit before its first frame has run.
  if (!rig) rig = Owner().GetComponent<Rigidbody2D>();
  if (!rig) return;
  rig->SetConstraints(Constraints::None);
  // Each hit schedules its own freeze and none is cancelled: the block stops 1 s after the
  // first hit even when hit again meanwhile.
  StartRoutine(FreezeLater());
  rig->AddImpulse(collision.normal);
}

void Steel::Freeze() {
  if (rig) rig->SetConstraints(Constraints::FreezeAll);
}

Routine Steel::FreezeLater() {
  co_await Wait(tuning.freezeAfter);
  Freeze();
}

}  // namespace upshot

/*
 * Keeps a component's own flags in step with the engine's hook lists, and hands its routines to
 * the engine's scheduler. A default hook that runs marks itself absent, which lets the engine pass
 * the component by afterwards. Work that needs the engine waits until an owner is set.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace upshot {

Component::~Component() {
  if (owner_) owner_->GetEngine().UnregisterComponent(*this);
}

const std::string& Component::SceneName() const { return owner_->GetScene().Name(); }

void Component::OnFrame() { LacksHook(Engine::kFrameHook); }
void Component::OnLateFrame() { LacksHook(Engine::kLateFrameHook); }
void Component::OnPhysicsStep() { LacksHook(Engine::kPhysicsStepHook); }
void Component::OnCollisionBegin(const Collision& /*collision*/) {
  lacksContactHooks_ |= kCollisionBeginHook;
}
void Component::OnTriggerBegin(Collider2D& /*other*/) { lacksContactHooks_ |= kTriggerBeginHook; }
void Component::OnTriggerStay(Collider2D& /*other*/) { lacksContactHooks_ |= kTriggerStayHook; }

void Component::LacksHook(int hook) {
  // An override that calls the base hook also sets this bit, and RefreshHooks then takes the
  // component off that list.
  hooks_.absent |= static_cast<uint8_t>(1u << hook);
  if (owner_) GetEngine().RefreshHooks(*this);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (owner_) GetEngine().RefreshHooks(*this);
  if (!owner_ || !owner_->ActiveInHierarchy() || !created_) return;
  if (enabled && !enabledHookRan_) {
    // Set before the hook runs, so a SetEnabled(false) inside OnEnabled still gets its OnDisabled.
    enabledHookRan_ = true;
    OnEnabled();
  } else if (!enabled && enabledHookRan_) {
    enabledHookRan_ = false;
    OnDisabled();
  }
}

void Component::StartRoutine(Routine routine) {
  // A routine on an inactive object would never be stopped by its deactivation: refuse it.
  if (!owner_ || !owner_->ActiveInHierarchy()) return;
  GetEngine().Routines().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
  if (routineCount_ > 0) GetEngine().Routines().StopAll(*this);
}

}  // namespace upshot

#pragma once
// The base of every behaviour attached to a scene object. The engine calls the hooks at fixed
// moments of an object's life and of each frame; see engine.h for the frame order.

#include <cstdint>
#include <string>

#include "platform/common/math.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"

namespace upshot {

class Collider2D;
class Engine;

/// A solid contact, as seen by the receiving object. Transient: do not store the pointers.
struct Collision {
  SceneObject* other = nullptr;     ///< the object hit
  Collider2D* otherCollider = nullptr;
  Vec2 point;                       ///< world point of the first contact
  Vec2 normal;                      ///< unit normal pointing from the other body toward the receiver
  Vec2 relativeVelocity;
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& Owner() const { return *owner_; }
  Transform& GetTransform() const { return owner_->GetTransform(); }
  Engine& GetEngine() const { return owner_->GetEngine(); }
  /// The name of the scene that holds this component's object.
  const std::string& SceneName() const;

  /// A component takes part when it is enabled and its object is active in the hierarchy.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->ActiveInHierarchy(); }

  /// Starts a routine owned by this component. It runs at once up to its first wait, and ends
  /// early when the object is deactivated or destroyed.
  void StartRoutine(Routine routine);
  /// Ends every routine this component started.
  void StopAllRoutines();

  // Hooks, in the order of an object's life. All do nothing by default. The default frame,
  // physics-step, contact and trigger hooks also record that this component has none of its
  // own, so that later frames, steps and contacts pass it by.
  virtual void OnCreated() {}        ///< once, the first time the object is active
  virtual void OnEnabled() {}        ///< each time it becomes active and enabled
  virtual void OnDisabled() {}       ///< each time it stops being active and enabled
  virtual void OnFirstFrame() {}     ///< once, before the first each-frame step
  virtual void OnFrame();            ///< each frame
  virtual void OnLateFrame();        ///< each frame, after every each-frame step
  virtual void OnPhysicsStep();      ///< before each physics step
  virtual void OnDestroyed() {}      ///< when the object is destroyed (end of frame)
  virtual void OnCollisionBegin(const Collision& collision);
  virtual void OnTriggerBegin(Collider2D& other);
  virtual void OnTriggerStay(Collider2D& other);

  /// The contact and trigger hooks, as bits of LacksContactHook.
  enum ContactHook : uint8_t { kCollisionBeginHook = 1, kTriggerBeginHook = 2, kTriggerStayHook = 4 };
  /// Whether the component's own hook was found to be the default one (which does nothing).
  bool LacksContactHook(ContactHook hook) const { return (lacksContactHooks_ & hook) != 0; }
  /// Whether the component is one of a roster (an Engine::Hook from kCameraRoster on), in play
  /// or not: what joins a roster is of the roster's kind.
  bool InRoster(int roster) const { return (hooks_.rosters & (1u << roster)) != 0; }

 protected:
  /// Makes the component one of a roster (an Engine::Hook from kCameraRoster on) while it is
  /// active and enabled. Called from a constructor, before the component is attached.
  void JoinRoster(int roster) { hooks_.rosters |= static_cast<uint8_t>(1u << roster); }

 private:
  friend class SceneObject;
  friend class Engine;
  friend class RoutineScheduler;
  friend class HookList;

  /// Which per-frame and per-step hook lists of the engine the component is in, or has been
  /// found to have no hook for; indexed by Engine::Hook.
  struct HookBits {
    uint8_t listed = 0;
    uint8_t absent = 0;
    uint8_t rosters = 0;  ///< the rosters the component belongs to while it takes part
  };
  void LacksHook(int hook);

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool enabledHookRan_ = false;  ///< OnEnabled ran and OnDisabled has not yet
  int routineCount_ = 0;
  size_t orderIndex_ = 0;  ///< position in the engine's creation-ordered list
  HookBits hooks_;
  uint8_t lacksContactHooks_ = 0;  ///< ContactHook bits of the default hooks that ran
};

}  // namespace upshot

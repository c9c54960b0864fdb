#pragma once
// A physics body. The colliders on its object and on descendants without a body of their own
// are its shapes. Units: world units, seconds, degrees; mass in the game's own unit (an
// impulse of 1 changes the velocity of a body of mass 1 by 1 unit per second).
//
// Solid contacts need a dynamic body on at least one side: a kinematic body passes through
// static colliders and other kinematic bodies without a collision hook (trigger hooks still
// come). A projectile moved by code that must hit static blocks is a dynamic body with gravity
// scale 0. Code may set the object's transform at any time: the body is teleported there
// before the next step, keeping its velocity.

#include "platform/core/component.h"
#include "platform/physics/body_slot.h"

#include <cstdint>
#include <vector>

class b2Body;

namespace upshot {

class PhysicsWorld;
class Collider2D;

enum class BodyType : uint8_t {
  Dynamic,    ///< moved by gravity, forces and contacts
  Kinematic,  ///< moved only by its velocity and by code; pushes dynamic bodies, never pushed
  Static,     ///< does not move unless code moves its object
};

/// Degrees of freedom the simulation may not change; flags, combined with |.
enum class Constraints : uint8_t {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezePosition = 3,
  FreezeRotation = 4,
  FreezeAll = 7,
};
constexpr Constraints operator|(Constraints a, Constraints b) {
  return static_cast<Constraints>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr Constraints operator&(Constraints a, Constraints b) {
  return static_cast<Constraints>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
/// Whether every flag of `flags` is set in `set`.
constexpr bool HasConstraints(Constraints set, Constraints flags) { return (set & flags) == flags; }

class Rigidbody2D final : public Component {
 public:
  explicit Rigidbody2D(BodyType type = BodyType::Dynamic);
  ~Rigidbody2D() override;

  BodyType GetBodyType() const { return type_; }
  /// Switching type drops the body's contacts; those still touching begin again next step.
  void SetBodyType(BodyType type);
  bool IsKinematic() const { return type_ == BodyType::Kinematic; }
  /// Kinematic when true, dynamic when false.
  void SetKinematic(bool kinematic);

  /// Linear velocity in units per second.
  Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  /// Angular velocity in degrees per second, counter-clockwise positive.
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  /// Changes the velocity at once by impulse / mass (dynamic bodies only; frozen axes stay).
  void AddImpulse(Vec2 impulse);
  /// A force acting through the next step only (dynamic bodies only).
  void AddForce(Vec2 force);
  /// Moves the body to `position` during the next step, sweeping through what lies between
  /// (unlike setting the transform, which teleports); the velocity is unchanged afterwards.
  void MovePosition(Vec2 position);

  /// Mass; positive. The shapes share it in proportion to their areas (triggers take none).
  float Mass() const { return mass_; }
  void SetMass(float mass);
  float GravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  /// Linear damping per second; 0 or more.
  float LinearDrag() const { return linearDrag_; }
  void SetLinearDrag(float drag);
  /// Angular damping per second; 0 or more.
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  Constraints GetConstraints() const { return constraints_; }
  /// Frozen axes keep their position (and velocity 0) whatever hits the body.
  void SetConstraints(Constraints constraints);
  /// Continuous collision against other moving bodies, for small fast things.
  bool IsBullet() const { return bullet_; }
  void SetBullet(bool bullet);

  /// Whether the simulation is moving the body (a body at rest falls asleep).
  bool IsAwake() const;
  void WakeUp();
  /// The body's pose as the simulation holds it: world position and angle in degrees.
  Vec2 Position() const;
  float Rotation() const;

  // In play from the enabled hook to the disabled hook; switched off, a body stops and keeps
  // its Box2D state for its return (pooled objects come back at rest, allocating nothing).
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  friend class PhysicsWorld;
  friend class Collider2D;

  /// The Box2D body, made (disabled) on first need; nullptr only without an owner.
  b2Body* EnsureBody();
  void ReleaseBody();
  bool BothPositionsFrozen() const;
  /// Whether Box2D holds the body as a kinematic body at rest: a dynamic body frozen on every
  /// axis.
  bool HeldInPlace() const;
  bool SimulatesConstraints() const;
  void ApplyType();
  void ApplyConstraints();
  /// Spreads the configured mass over the shapes; Box2D resets it after shape changes.
  void ApplyMass();
  Vec2 Frozen(Vec2 v) const;
  /// Whether the simulation holds a position axis of this body still.
  bool HoldsAnAxis() const;
  void StopFrozenAxes();
  void RestoreFrozenAxes();

  void Attach(Collider2D& collider);
  void Detach(Collider2D& collider);

  /// Before a step: teleport if code moved the transform, start a MovePosition, note frozen axes.
  void SyncBeforeStep(float seconds);
  void Teleport(Vec2 position, float angle);
  /// After a step: restore frozen axes, end a MovePosition, write the pose to the transform.
  void SyncAfterStep();

  BodyType type_;
  float mass_ = 1;
  float gravityScale_ = 1;
  float linearDrag_ = 0;
  float angularDrag_ = 0.05f;
  Constraints constraints_ = Constraints::None;
  bool bullet_ = false;

  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  BodySlot slot_;                       ///< the body's place in Box2D's body list
  std::vector<Collider2D*> colliders_;  ///< colliders whose shapes live on this body
  int listIndex_ = -1;                  ///< place in the world's list while taking part
  uint32_t seenVersion_ = 0;            ///< transform version last written or read
  Vec2 syncedPosition_;                 ///< body pose at that moment
  float syncedAngle_ = 0;               ///< radians
  Vec2 frozenPosition_;
  bool moving_ = false;
  Vec2 moveTarget_;
  Vec2 velocityBeforeMove_;
};

}  // namespace upshot

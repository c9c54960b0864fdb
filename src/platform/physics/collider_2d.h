#pragma once
// The base of the 2D colliders: a shape that takes part in physics while its object is active
// and the component enabled. Its shape lives on the Rigidbody2D of its object or of the nearest
// ancestor that has one; without any, the collider is static: its shape sits in world
// coordinates on the one static body the physics world keeps for all of them, and moving the
// object rewrites it. Sizes follow the object's world (lossy) scale.

#include "platform/core/component.h"

#include <cstdint>

class b2Body;
class b2Fixture;
struct b2FixtureDef;
struct b2Transform;

namespace upshot {

class PhysicsWorld;
class Rigidbody2D;

/// Surface properties of a collider. Friction mixes as the geometric mean of the pair,
/// bounciness as the larger of the two.
struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0;  ///< 0 = no bounce, 1 = full bounce
};

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  /// A trigger reports overlaps (OnTriggerBegin/Stay) and never pushes anything. Settable at
  /// any time, also inside a contact hook.
  bool IsTrigger() const { return trigger_; }
  void SetTrigger(bool trigger);
  /// Centre of the shape in the object's own axes (scaled with the object).
  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  /// Friction and bounciness; negative or non-finite values are refused with an error line.
  /// Contacts already touching take the new values at once.
  const PhysicsMaterial2D& Material() const { return material_; }
  void SetMaterial(const PhysicsMaterial2D& material);
  float Friction() const { return material_.friction; }
  void SetFriction(float friction);
  float Bounciness() const { return material_.bounciness; }
  void SetBounciness(float bounciness);

  /// The Rigidbody2D on this object or the nearest ancestor, or nullptr (a static collider).
  Rigidbody2D* AttachedBody() const;

  // The collider takes part from its enabled hook to its disabled hook; a pooled object keeps
  // its Box2D shape while switched off, so switching it back on allocates nothing.
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 protected:
  Collider2D();

  /// Where the shape sits: the object's lossy scale, and the object's origin and turn in the
  /// frame of the body that carries the shape (zero unless the body is on an ancestor).
  struct Placement {
    Vec2 scale{1, 1};
    Vec2 position;
    float angle = 0;  ///< radians
    bool Near(const Placement& o) const;
  };

  /// Makes the fixture for `def` (material, sensor and user data filled in) on `body`. `pose`,
  /// for a shape of the static body, carries the shape from the object's frame into the world,
  /// each point as Box2D would carry it from a body at that pose (b2Mul); nullptr on a body.
  virtual b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& def, const Placement& at,
                                   const b2Transform* pose) const = 0;
  /// Rewrites the fixture's shape in place, so that its contacts survive a resize or a move.
  virtual void Reshape(b2Fixture& fixture, const Placement& at, const b2Transform* pose) const = 0;
  /// Subclasses call this when their size changes.
  void ShapeChanged();
  /// The centre of a shape whose centre is `offset` in the object's axes.
  static Vec2 PlacedCenter(Vec2 offset, const Placement& at);
  /// A length kept positive and finite, so that Box2D never sees a degenerate shape.
  static float SafeExtent(float length);

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;

  void Build(Rigidbody2D* body);
  void Unbuild();
  /// The shape is dropped by the body that carried it (the body went away).
  void LoseBody();
  /// The object a contact with this collider names: its body's object, else its own.
  SceneObject* ReportedObject() const;
  /// The body's object when it is not the collider's own (it hears this collider's hooks too).
  SceneObject* BodyObject() const;
  Placement CurrentPlacement() const;
  /// The object's world position and angle (radians), where a static collider's shape sits.
  struct Pose {
    Vec2 position;
    float angle = 0;
    bool operator==(const Pose&) const = default;
  };
  Pose CurrentPose() const;
  void Refresh();
  void RefreshLayer();
  /// Before a step: layer, shape and (for a static collider) pose follow the object.
  void SyncBeforeStep();
  /// Whether no component that hears this collider's hooks (on its object or its body's) has
  /// its own stay hook: a trigger resting in another sends its stay at every step.
  bool DeafToStays();

  bool trigger_ = false;
  Vec2 offset_;
  PhysicsMaterial2D material_;

  PhysicsWorld* world_ = nullptr;
  uint32_t id_;
  b2Fixture* fixture_ = nullptr;  ///< on body_, or on the world's static body without one
  Rigidbody2D* body_ = nullptr;   ///< the Rigidbody2D that carries the shape, if any
  int listIndex_ = -1;            ///< place in the world's list while taking part
  int triggerIndex_ = -1;         ///< place in the world's list of triggers while taking part
  uint32_t seenVersion_ = 0;
  uint32_t shapeVersion_ = 0;  ///< counts the fixtures made and reshaped
  Placement built_;
  Pose placed_;  ///< where a static collider's shape was last written
  bool shapeDirty_ = false;
  int rawLayer_ = 0;  ///< the object's layer number when last looked at
  int layer_ = 0;     ///< the layer the fixture was filtered with
  uint32_t matrixVersion_ = 0;
  bool warnedLayer_ = false;
  // Components are only ever added to an object, never taken off: the two lists' lengths and the
  // body's object when every component was last found without a stay hook, or -1.
  int deafOwn_ = -1, deafCarrier_ = -1;
  const SceneObject* deafBodyObject_ = nullptr;
};

}  // namespace upshot

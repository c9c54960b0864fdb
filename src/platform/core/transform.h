#pragma once
// The placement of a scene object: local position, rotation and scale relative to its parent.

#include "platform/common/math.h"

#include <cstdint>

namespace upshot {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  SceneObject& Owner() const { return owner_; }
  Transform* Parent() const;

  Vec3 LocalPosition() const { return localPosition_; }
  Quat LocalRotation() const { return localRotation_; }
  Vec3 LocalScale() const { return localScale_; }
  Vec3 LocalEuler() const { return localRotation_.ToEuler(); }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalEuler(Vec3 degrees) { SetLocalRotation(Quat::FromEuler(degrees)); }
  void SetLocalScale(Vec3 s);

  /// World-space placement, composed through every ancestor.
  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 LossyScale() const;
  Vec3 Euler() const { return Rotation().ToEuler(); }
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetEuler(Vec3 degrees) { SetRotation(Quat::FromEuler(degrees)); }

  /// World axes of the object.
  Vec3 Right() const { return Rotation() * Vec3::Right(); }
  Vec3 Up() const { return Rotation() * Vec3::Up(); }
  /// Turns the object so that its right axis points along `direction` (world space).
  void SetRight(Vec3 direction);
  /// Moves by `delta` given in the object's own axes.
  void Translate(Vec3 delta) { SetPosition(Position() + Rotation() * delta); }

  /// Local point to world point and back.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  /// Bumped by every change of this transform or any ancestor (a change counts once for each
  /// transform below it, so a body's move shows up as the same step in its shapes'); the physics
  /// adapter compares it to learn that code moved an object.
  uint32_t Version() const { return version_; }
  /// Counts every change of a transform on this thread, and of an object's layer: the physics
  /// passes over its shapes' checks in a step that follows none.
  static uint64_t ChangesOnThisThread() { return changes_; }
  static void CountChange() { ++changes_; }

 private:
  /// Whether this object leaves its children where they are: at +0, unturned, scale one.
  bool Neutral() const;
  friend class SceneObject;
  /// Counts a change here and in every descendant: the physics reads versions every step, far
  /// more often than objects with children move.
  void Touch();

  /// The world placement as last composed, for the version it was composed at: the physics
  /// and the game ask for an object's placement many times between two of its moves. Composed
  /// exactly as without it, so the answers are the same to the bit.
  struct Composed {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    uint32_t positionAt = 0, rotationAt = 0, scaleAt = 0;
    uint8_t has = 0;  ///< which of the three are composed (kPosition, kRotation, kScale)
  };
  static constexpr uint8_t kPosition = 1, kRotation = 2, kScale = 4;
  bool Composes(uint8_t part, uint32_t at) const { return (composed_.has & part) && at == version_; }

  SceneObject& owner_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  uint32_t version_ = 0;
  static thread_local uint64_t changes_;
  mutable Composed composed_;
};

}  // namespace upshot

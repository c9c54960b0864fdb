#include "platform/core/transform.h"

#include "platform/core/scene_object.h"

#include <cmath>
#include <cstdint>

namespace upshot {
namespace {

bool Finite(Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

/// What scaling by one, turning by the identity and moving by +0 make of a finite point, to the
/// bit: every component as it was, except that a zero comes out as +0.
Vec3 PlusZero(Vec3 p) { return {p.x + 0.0f, p.y + 0.0f, p.z + 0.0f}; }

bool PositiveZero(float f) { return f == 0.0f && !std::signbit(f); }

}  // namespace

bool Transform::Neutral() const {
  return PositiveZero(localPosition_.x) && PositiveZero(localPosition_.y) && PositiveZero(localPosition_.z) &&
         PositiveZero(localRotation_.x) && PositiveZero(localRotation_.y) && PositiveZero(localRotation_.z) &&
         localRotation_.w == 1.0f && localScale_.x == 1.0f && localScale_.y == 1.0f && localScale_.z == 1.0f;
}

Transform* Transform::Parent() const {
  SceneObject* p = owner_.Parent();
  return p ? &p->GetTransform() : nullptr;
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  Touch();
}

void Transform::SetLocalRotation(Quat q) {
  localRotation_ = q;
  Touch();
}

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  Touch();
}

// Most parents of moving objects are grouping objects that neither move, turn nor scale: a
// point passes through them unchanged but for a zero's sign, and skipping the full arithmetic
// gives the same bits (the pose written back after every physics step crosses them).
Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p;
  if (Neutral() && Finite(local)) {
    p = PlusZero(local);
  } else {
    p = Vec3::Scale(local, localScale_);
    p = localRotation_ * p + localPosition_;
  }
  const Transform* parent = Parent();
  return parent ? parent->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Transform* parent = Parent();
  Vec3 p = parent ? parent->InverseTransformPoint(world) : world;
  if (Neutral() && Finite(p)) return PlusZero(p);
  p = localRotation_.Inverse() * (p - localPosition_);
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(p.x, localScale_.x), safeDiv(p.y, localScale_.y), safeDiv(p.z, localScale_.z)};
}

Vec3 Transform::Position() const {
  // The version alone would not do: a new transform and its empty cache are both at version 0.
  if (Composes(kPosition, composed_.positionAt)) return composed_.position;
  const Transform* parent = Parent();
  composed_.position = parent ? parent->TransformPoint(localPosition_) : localPosition_;
  composed_.positionAt = version_;
  composed_.has |= kPosition;
  return composed_.position;
}

Quat Transform::Rotation() const {
  if (Composes(kRotation, composed_.rotationAt)) return composed_.rotation;
  const Transform* parent = Parent();
  composed_.rotation = parent ? parent->Rotation() * localRotation_ : localRotation_;
  composed_.rotationAt = version_;
  composed_.has |= kRotation;
  return composed_.rotation;
}

Vec3 Transform::LossyScale() const {
  if (Composes(kScale, composed_.scaleAt)) return composed_.scale;
  const Transform* parent = Parent();
  composed_.scale = parent ? Vec3::Scale(parent->LossyScale(), localScale_) : localScale_;
  composed_.scaleAt = version_;
  composed_.has |= kScale;
  return composed_.scale;
}

void Transform::SetPosition(Vec3 p) {
  const Transform* parent = Parent();
  SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
  const Transform* parent = Parent();
  SetLocalRotation(parent ? parent->Rotation().Inverse() * q : q);
}

void Transform::SetRight(Vec3 direction) {
  // A near-zero vector has no direction, so the rotation stays as it is.
  if (direction.Length() < 1e-9f) return;
  // Directions in the plane turn about z only, so a sprite never flips through 3D.
  if (direction.z == 0)
    SetRotation(Quat::FromAngleZ(std::atan2(direction.y, direction.x) * kRadToDeg));
  else
    SetRotation(Quat::FromTo(Vec3::Right(), direction));
}

thread_local uint64_t Transform::changes_ = 0;

void Transform::Touch() {
  ++version_;
  ++changes_;
  for (SceneObject* child : owner_.Children()) child->GetTransform().Touch();
}

}  // namespace upshot

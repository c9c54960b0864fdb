#pragma once
// A rectangle collider, centred on the collider's offset and turned with its object.

#include "platform/physics/collider_2d.h"

class b2PolygonShape;

namespace upshot {

class BoxCollider2D final : public Collider2D {
 public:
  /// `size`: full width and height in the object's own units (before scaling).
  explicit BoxCollider2D(Vec2 size = {1, 1});

  Vec2 Size() const { return size_; }
  /// Negative or non-finite sizes are refused with an error line.
  void SetSize(Vec2 size);

 private:
  b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& def, const Placement& at,
                           const b2Transform* pose) const override;
  void Reshape(b2Fixture& fixture, const Placement& at, const b2Transform* pose) const override;
  void Write(b2PolygonShape& shape, const Placement& at, const b2Transform* pose) const;

  Vec2 size_;
};

}  // namespace upshot

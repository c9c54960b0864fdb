#pragma once
// A circle collider, centred on the collider's offset. Its radius scales with the larger of the
// object's two scale factors, so a squashed object keeps a round shape.

#include "platform/physics/collider_2d.h"

class b2CircleShape;

namespace upshot {

class CircleCollider2D final : public Collider2D {
 public:
  /// `radius` in the object's own units (before scaling).
  explicit CircleCollider2D(float radius = 0.5f);

  float Radius() const { return radius_; }
  /// Negative or non-finite radii are refused with an error line.
  void SetRadius(float radius);

 private:
  b2Fixture* CreateFixture(b2Body& body, b2FixtureDef& def, const Placement& at,
                           const b2Transform* pose) const override;
  void Reshape(b2Fixture& fixture, const Placement& at, const b2Transform* pose) const override;
  void Write(b2CircleShape& shape, const Placement& at, const b2Transform* pose) const;

  float radius_;
};

}  // namespace upshot

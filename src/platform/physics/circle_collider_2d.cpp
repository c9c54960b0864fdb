/*
 * Gives a collider a round Box2D shape, written by one helper both for a new fixture and for a
 * resize in place.
 */
#include "platform/physics/circle_collider_2d.h"

#include "platform/common/log.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace upshot {

CircleCollider2D::CircleCollider2D(float radius) : radius_(radius) {}

void CircleCollider2D::SetRadius(float radius) {
  if (!std::isfinite(radius) || radius < 0) {
    Log::Error("circle collider of \"{}\": radius {} must be finite and not negative", Owner().Name(),
               radius);
    return;
  }
  // Stored unscaled; the object's scale is applied each time the shape is written.
  radius_ = radius;
  ShapeChanged();
}

b2Fixture* CircleCollider2D::CreateFixture(b2Body& body, b2FixtureDef& def, const Placement& at) const {
  b2CircleShape shape;
  Write(shape, at);
  def.shape = &shape;
  return body.CreateFixture(&def);
}

void CircleCollider2D::Reshape(b2Fixture& fixture, const Placement& at) const {
  // The cast holds because CreateFixture gives this collider's fixture a circle.
  Write(*static_cast<b2CircleShape*>(fixture.GetShape()), at);
}

void CircleCollider2D::Write(b2CircleShape& shape, const Placement& at) const {
  const Vec2 center = PlacedCenter(Offset(), at);
  shape.m_p.Set(center.x, center.y);
  // Radius 0.5 at scale (2, -3) becomes 1.5; the absolute values keep a mirrored object's radius
  // positive.
  shape.m_radius = SafeExtent(radius_ * std::max(std::fabs(at.scale.x), std::fabs(at.scale.y)));
}

}  // namespace upshot

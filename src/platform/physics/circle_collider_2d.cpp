/*
 * Builds and rewrites a Box2D circle from the radius, offset and placement, with Write shared by
 * creation and reshaping. With a pose the centre is stored in world coordinates, otherwise in the
 * carrying body's frame.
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
  radius_ = radius;
  // An existing fixture is reshaped at once; without one, the next Build reads the new radius.
  ShapeChanged();
}

b2Fixture* CircleCollider2D::CreateFixture(b2Body& body, b2FixtureDef& def, const Placement& at,
                                           const b2Transform* pose) const {
  b2CircleShape shape;
  Write(shape, at, pose);
  def.shape = &shape;
  return body.CreateFixture(&def);
}

void CircleCollider2D::Reshape(b2Fixture& fixture, const Placement& at, const b2Transform* pose) const {
  Write(*static_cast<b2CircleShape*>(fixture.GetShape()), at, pose);
}

void CircleCollider2D::Write(b2CircleShape& shape, const Placement& at, const b2Transform* pose) const {
  const Vec2 center = PlacedCenter(Offset(), at);
  shape.m_p.Set(center.x, center.y);
  if (pose) shape.m_p = b2Mul(*pose, shape.m_p);
  // Radius 0.5 at scale (2, -3) becomes 1.5; a zero radius or scale ends at SafeExtent's minimum.
  shape.m_radius = SafeExtent(radius_ * std::max(std::fabs(at.scale.x), std::fabs(at.scale.y)));
}

}  // namespace upshot

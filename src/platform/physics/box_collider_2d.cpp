/*
 * Builds and rewrites a Box2D polygon from the box's size, offset and placement. Creation and
 * reshaping both go through Write, so a fixture has the same geometry either way. A null pose
 * leaves the shape in its body's frame; a given one bakes the world pose into it, for the shared
 * static body.
 */
#include "platform/physics/box_collider_2d.h"

#include "platform/common/log.h"

#include <box2d/box2d.h>

#include <cmath>

namespace upshot {

BoxCollider2D::BoxCollider2D(Vec2 size) : size_(size) {}

void BoxCollider2D::SetSize(Vec2 size) {
  if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x < 0 || size.y < 0) {
    Log::Error("box collider of \"{}\": size ({}, {}) must be finite and not negative", Owner().Name(),
               size.x, size.y);
    return;
  }
  size_ = size;
  ShapeChanged();
}

b2Fixture* BoxCollider2D::CreateFixture(b2Body& body, b2FixtureDef& def, const Placement& at,
                                        const b2Transform* pose) const {
  b2PolygonShape shape;
  Write(shape, at, pose);
  // A local shape is enough, because Box2D clones it into the fixture.
  def.shape = &shape;
  return body.CreateFixture(&def);
}

void BoxCollider2D::Reshape(b2Fixture& fixture, const Placement& at, const b2Transform* pose) const {
  Write(*static_cast<b2PolygonShape*>(fixture.GetShape()), at, pose);
}

void BoxCollider2D::Write(b2PolygonShape& shape, const Placement& at, const b2Transform* pose) const {
  // A mirrored scale still needs a positive extent: width 2 at scale -1.5 gives a half-width of
  // 1.5.
  const float halfWidth = SafeExtent(std::fabs(size_.x * at.scale.x) / 2);
  const float halfHeight = SafeExtent(std::fabs(size_.y * at.scale.y) / 2);
  const Vec2 center = PlacedCenter(Offset(), at);
  shape.SetAsBox(halfWidth, halfHeight, {center.x, center.y}, at.angle);
  if (!pose) return;
  // Into the world, point by point as Box2D places a body's shape at its transform.
  for (int32 i = 0; i < shape.m_count; ++i) {
    shape.m_vertices[i] = b2Mul(*pose, shape.m_vertices[i]);
    // Normals are directions, so they take the rotation without the translation.
    shape.m_normals[i] = b2Mul(pose->q, shape.m_normals[i]);
  }
  shape.m_centroid = b2Mul(*pose, shape.m_centroid);
}

}  // namespace upshot

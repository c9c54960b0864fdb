#include "app/pilot_world.h"

#include <algorithm>
#include <cmath>

#include "app/pilot_tuning.h"
#include "level/bat.h"
#include "level/box.h"
#include "level/gear.h"
#include "level/gold.h"
#include "level/obstacle.h"
#include "level/spring.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/core/scene_object.h"

namespace upshot {
namespace {

namespace P = pilot_tuning;

Vec2 Perpendicular(Vec2 v) { return {-v.y, v.x}; }

/// World units a quick bounding-box test keeps in hand beyond the exact one.
constexpr float kNearMargin = 0.01f;

/// What the object means to the character, by the component that decides how it reacts.
bool KindOf(const SceneObject& o, PilotWorld::Kind& kind) {
  using K = PilotWorld::Kind;
  if (const auto* gold = o.GetComponent<Gold>()) kind = gold->isDestroy ? K::Gold : K::Solid;
  else if (o.GetComponent<Box>()) kind = K::Box;
  else if (o.GetComponent<Spring>()) kind = K::Spring;
  else if (o.GetComponent<Gear>() || o.GetComponent<Bat>()) kind = K::Hazard;
  else if (const auto* block = o.GetComponent<Obstacle>()) kind = block->isDestroy ? K::Breakable : K::Solid;
  else if (o.GetComponent<BoxCollider2D>() || o.GetComponent<CircleCollider2D>()) kind = K::Solid;  // steel, baffles, walls
  else return false;
  return true;
}

/// Where a ray from `o` along `d` (both in the box's own frame) enters a box of `half`, or -1.
float RayIntoBox(Vec2 o, Vec2 d, Vec2 half) {
  float enter = 0, leave = 1e9f;
  const float origin[2] = {o.x, o.y}, dir[2] = {d.x, d.y}, h[2] = {half.x, half.y};
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(dir[axis]) < 1e-6f) {
      if (std::abs(origin[axis]) > h[axis]) return -1;
      continue;
    }
    float a = (-h[axis] - origin[axis]) / dir[axis], b = (h[axis] - origin[axis]) / dir[axis];
    if (a > b) std::swap(a, b);
    enter = std::max(enter, a);
    leave = std::min(leave, b);
    if (enter > leave) return -1;
  }
  return enter;
}

/// Where a ray from `o` along unit `d` enters a circle of `radius` round the origin, or -1.
float RayIntoCircle(Vec2 o, Vec2 d, float radius) {
  const float b = Vec2::Dot(o, d);
  const float c = Vec2::Dot(o, o) - radius * radius;
  const float disc = b * b - c;
  if (disc < 0) return -1;
  const float t = -b - std::sqrt(disc);
  return t >= 0 ? t : (c <= 0 ? 0 : -1);
}

}  // namespace

bool PilotWorld::Add(const SceneObject& o) {
  Shape s;
  if (!o.ActiveInHierarchy() || !KindOf(o, s.kind)) return false;
  const Transform& t = o.GetTransform();
  const Vec3 scale = t.LossyScale();
  s.axis = t.Right().xy().Normalized();
  if (s.axis.Length() < 0.5f) s.axis = {1, 0};
  if (const auto* box = o.GetComponent<BoxCollider2D>()) {
    s.half = {box->Size().x * std::abs(scale.x) / 2, box->Size().y * std::abs(scale.y) / 2};
    s.centre = t.TransformPoint(Vec3(box->Offset())).xy();
    s.bound = {std::abs(s.axis.x) * s.half.x + std::abs(s.axis.y) * s.half.y,
               std::abs(s.axis.y) * s.half.x + std::abs(s.axis.x) * s.half.y};
  } else if (const auto* circle = o.GetComponent<CircleCollider2D>()) {
    const float r = circle->Radius() * std::max(std::abs(scale.x), std::abs(scale.y));
    s.round = true;
    s.half = s.bound = {r, r};
    s.centre = t.TransformPoint(Vec3(circle->Offset())).xy();
  } else {
    return false;
  }
  if (const auto* bat = o.GetComponent<Bat>()) s.chasing = bat->isFollow;
  shapes_.push_back(s);
  return true;
}

bool PilotWorld::Touches(Vec2 p, float radius, const Shape& s, Vec2& normal, float& depth) {
  const Vec2 d = p - s.centre;
  if (s.round) {
    const float dist = d.Length();
    if (dist >= radius + s.half.x) return false;
    normal = dist > 1e-6f ? d / dist : Vec2{0, 1};
    depth = radius + s.half.x - dist;
    return true;
  }
  const Vec2 ay = Perpendicular(s.axis);
  const Vec2 local{Vec2::Dot(d, s.axis), Vec2::Dot(d, ay)};
  const Vec2 nearest{std::clamp(local.x, -s.half.x, s.half.x), std::clamp(local.y, -s.half.y, s.half.y)};
  const Vec2 off = local - nearest;
  const float dist = off.Length();
  Vec2 n;
  if (dist > 1e-6f) {
    if (dist >= radius) return false;
    n = off / dist;
    depth = radius - dist;
  } else {
    // The centre is inside the box: out along the shallower axis.
    const float ex = s.half.x - std::abs(local.x), ey = s.half.y - std::abs(local.y);
    n = ex < ey ? Vec2{local.x < 0 ? -1.0f : 1.0f, 0} : Vec2{0, local.y < 0 ? -1.0f : 1.0f};
    depth = std::min(ex, ey) + radius;
  }
  normal = s.axis * n.x + ay * n.y;
  return true;
}

PilotWorld::Flight PilotWorld::Fly(Vec2 from, Vec2 velocity, const Motion& m) const {
  Flight flight{from, from.y, nullptr};
  Vec2 p = from, v = velocity;
  bool blocked = false;  // met a ceiling: followed on until it has dropped off it
  // A shape whose bounding box is further than this from the body's centre along x or y cannot
  // touch it: most shapes are passed by on that test alone at each step. The margin keeps the
  // test well clear of Touches' own rounding, so that nothing it would have found is skipped.
  const float reach = m.radius + kNearMargin;
  for (float t = 0; t < P::kFlightSeconds; t += P::kFlightStep) {
    // Box2D's order: gravity, then drag, then the move.
    v += m.gravity * P::kFlightStep;
    v = v * (1.0f / (1.0f + P::kFlightStep * m.drag));
    const Vec2 before = p;
    p += v * P::kFlightStep;
    for (const Shape& s : shapes_) {
      if (std::abs(p.x - s.centre.x) > s.bound.x + reach || std::abs(p.y - s.centre.y) > s.bound.y + reach)
        continue;
      Vec2 n;
      float depth = 0;
      if (!Touches(p, m.radius, s, n, depth)) continue;
      if (s.kind != Kind::Solid) {
        // Touched at the start already: it is reacting to that touch, not to this flight.
        if (Touches(from, m.radius, s, n, depth)) continue;
        // Anything else breaks, opens, throws or hurts, and takes the momentum.
        flight.hit = &s;
        flight.end = before;
        return flight;
      }
      const float into = Vec2::Dot(v, n);
      if (into >= 0) continue;  // already moving away
      // The motion into a solid thing stops; friction eats into the motion along it.
      v -= n * into;
      const Vec2 along = Perpendicular(n);
      const float slide = Vec2::Dot(v, along);
      v = along * std::copysign(std::max(std::abs(slide) + P::kContactFriction * into, 0.0f), slide);
      p += n * depth;
      blocked = blocked || n.y < -0.5f;
    }
    flight.end = p;
    flight.top = std::max(flight.top, p.y);
    if (blocked ? p.y < flight.top - P::kSlideDrop : v.y <= 0) break;
  }
  return flight;
}

const PilotWorld::Shape* PilotWorld::BulletTarget(Vec2 from, Vec2 direction, float reach) const {
  const Shape* nearest = nullptr;
  float nearestAt = reach;
  for (const Shape& s : shapes_) {
    // Only a ray well inside the target counts: a grazing shot misses as often as not.
    const Vec2 o = from - s.centre;
    float at = -1;
    if (s.round) {
      at = RayIntoCircle(o, direction, std::max(s.half.x - P::kAimSlack, 0.05f));
    } else {
      const Vec2 ay = Perpendicular(s.axis);
      const Vec2 half{std::max(s.half.x - P::kAimSlack, 0.05f), std::max(s.half.y - P::kAimSlack, 0.05f)};
      at = RayIntoBox({Vec2::Dot(o, s.axis), Vec2::Dot(o, ay)},
                      {Vec2::Dot(direction, s.axis), Vec2::Dot(direction, ay)}, half);
    }
    if (at > 0 && at < nearestAt) {
      nearestAt = at;
      nearest = &s;
    }
  }
  return nearest;
}

float PilotWorld::Clearance(Vec2 from, float radius, float reach) const {
  float room = reach;
  for (const Shape& s : shapes_) {
    // Prizes in the way are welcome; only what stops or hurts the character closes the room.
    if (s.kind != Kind::Solid && s.kind != Kind::Breakable && s.kind != Kind::Hazard) continue;
    if (std::abs(s.centre.x - from.x) >= s.bound.x + radius) continue;
    const float gap = s.centre.y - s.bound.y - radius - from.y;
    if (gap > -radius) room = std::min(room, std::max(gap, 0.0f));
  }
  return room;
}

}  // namespace upshot

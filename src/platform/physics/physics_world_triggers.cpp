// The trigger tests of PhysicsWorld's step: which triggers overlap which shapes after Box2D's
// step, tested by the adapter itself since triggers make no Box2D contacts.

#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace upshot {
namespace {

/// Up to this many shapes, testing each beats a query of the broad phase's tree.
constexpr size_t kFewShapes = 64;

}  // namespace

void PhysicsWorld::FindTriggerOverlaps() {
  found_.clear();
  // Each trigger meets the shapes in play whose broad-phase boxes its own box meets. A pair
  // needs a moving side, so a trigger on a static body (a coin, a pickup: most of them) looks
  // only at the shapes on moving bodies, a few listed here from the bodies in play with their
  // broad-phase boxes read once; a trigger on a moving body asks the broad phase's tree, which
  // tests the same boxes. The pairs are sorted below: the order the tests run in does not
  // matter.
  movers_.clear();
  for (Rigidbody2D* rigidbody : bodies_) {
    const b2Body& body = *rigidbody->body_;
    if (!body.IsEnabled() || body.GetType() == b2_staticBody) continue;
    for (Collider2D* collider : rigidbody->colliders_) {
      b2Fixture* fixture = collider->fixture_;
      if (!fixture || collider->listIndex_ < 0 || fixture->GetBody() != &body) continue;
      const b2AABB& box = BroadPhaseBox(*fixture);
      movers_.push_back({box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y, collider});
    }
  }
  if (stillListedAt_ != stillVersion_) ListStillTriggers();
  for (MovingTrigger& trigger : movingTriggers_) QueryMoving(trigger);
  if (movers_.size() > kFewShapes) {
    for (const ListedShape& still : stillTriggers_) {
      querying_ = still.collider;
      b2AABB box;
      box.lowerBound.Set(still.lowX, still.lowY);
      box.upperBound.Set(still.highX, still.highY);
      QueryTree(box);
    }
  } else {
    // The still triggers are sorted by their boxes' bottoms: each moving shape looks only at
    // those from its own bottom less the tallest still box (and a unit's slack for rounding)
    // up to its top, then makes Box2D's own box test, term for term.
    auto byBottom = [](const ListedShape& s, float y) { return s.lowY < y; };
    for (const ListedShape& other : movers_) {
      const float from = other.lowY - stillTallest_ - 1.0f;
      auto it = std::lower_bound(stillTriggers_.begin(), stillTriggers_.end(), from, byBottom);
      for (; it != stillTriggers_.end() && it->lowY <= other.highY; ++it) {
        const ListedShape& still = *it;
        if (other.lowX - still.highX > 0.0f || other.lowY - still.highY > 0.0f) continue;
        if (still.lowX - other.highX > 0.0f || still.lowY - other.highY > 0.0f) continue;
        querying_ = still.collider;
        ReportOverlap(*other.collider->fixture_);
      }
    }
  }
  querying_ = nullptr;
  // Two overlapping triggers find each other: keep one copy of each pair.
  std::sort(found_.begin(), found_.end());
  found_.erase(std::unique(found_.begin(), found_.end(),
                           [](const TriggerPair& x, const TriggerPair& y) { return x.key == y.key; }),
               found_.end());
  triggerEvents_.clear();
  for (const TriggerPair& pair : found_) {
    const bool known = std::binary_search(pairs_.begin(), pairs_.end(), pair);
    triggerEvents_.push_back({pair.a, pair.b, !known});
  }
  pairs_.swap(found_);
}

void PhysicsWorld::QueryMoving(MovingTrigger& t) {
  Collider2D* trigger = t.collider;
  b2Fixture* fixture = trigger->fixture_;
  if (!fixture) return;
  const b2Transform& xf = fixture->GetBody()->GetTransform();
  const b2AABB& box = fixture->GetAABB(0);
  const float pose[4] = {xf.p.x, xf.p.y, xf.q.s, xf.q.c};
  const float own[4] = {box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y};
  // Compared bit for bit, as the tree's own test would see them.
  const bool same = std::memcmp(pose, t.pose, sizeof pose) == 0 && std::memcmp(own, t.box, sizeof own) == 0;
  querying_ = trigger;
  if (same && t.recorded) {
    // The static shapes cannot have moved since: any change to one lists the triggers anew.
    for (uint32_t i = t.first; i < t.end; ++i) ReportOverlap(*stillNear_[i]);
    for (const ListedShape& other : movers_) {
      if (other.lowX - own[2] > 0.0f || other.lowY - own[3] > 0.0f) continue;
      if (own[0] - other.highX > 0.0f || own[1] - other.highY > 0.0f) continue;
      ReportOverlap(*other.collider->fixture_);
    }
    return;
  }
  // A trigger that stood still for a step records what this query meets on static bodies.
  t.recorded = false;
  std::memcpy(t.pose, pose, sizeof pose);
  std::memcpy(t.box, own, sizeof own);
  recordingStill_ = same;
  const size_t first = stillNear_.size();
  QueryTree(box);
  if (recordingStill_) {
    t.recorded = true;
    t.first = static_cast<uint32_t>(first);
    t.end = static_cast<uint32_t>(stillNear_.size());
  }
  recordingStill_ = false;
}

void PhysicsWorld::ListStillTriggers() {
  stillTriggers_.clear();
  movingTriggers_.clear();
  stillNear_.clear();
  for (Collider2D* trigger : triggers_) {
    b2Fixture* fixture = trigger->fixture_;
    if (!fixture || !InBroadPhase(*fixture)) continue;
    const b2AABB& box = fixture->GetAABB(0);
    // A box that is not finite cannot be sorted: the tree's query tests it as Box2D would.
    const bool finite = std::isfinite(box.lowerBound.y) && std::isfinite(box.upperBound.y);
    if (fixture->GetBody()->GetType() != b2_staticBody || !finite) {
      movingTriggers_.push_back({trigger, {}, {}, false, 0, 0});
      continue;
    }
    stillTriggers_.push_back(
        {box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y, trigger});
  }
  std::sort(stillTriggers_.begin(), stillTriggers_.end(),
            [](const ListedShape& a, const ListedShape& b) { return a.lowY < b.lowY; });
  stillTallest_ = 0;
  for (const ListedShape& s : stillTriggers_) stillTallest_ = std::max(stillTallest_, s.highY - s.lowY);
  stillListedAt_ = stillVersion_;
}

bool PhysicsWorld::ReportOverlap(b2Fixture& fixture) {
  Collider2D* self = querying_;
  Collider2D* other = ColliderOf(fixture);
  if (!other || other == self || !other->IsActiveAndEnabled()) return true;
  b2Fixture& own = *self->fixture_;
  b2Body& ownBody = *own.GetBody();
  b2Body& otherBody = *fixture.GetBody();
  // Shapes of one body never report each other (a character and its own magnet field).
  if (&ownBody == &otherBody) return true;
  // Box2D's sensors skip kinematic-versus-static pairs; here one moving side is enough.
  if (ownBody.GetType() == b2_staticBody && otherBody.GetType() == b2_staticBody) return true;
  if (!LayersCollide(self->layer_, other->layer_)) return true;
  const b2Transform& ownPose = ownBody.GetTransform();
  const b2Transform& otherPose = otherBody.GetTransform();
  Collider2D* low = self->id_ < other->id_ ? self : other;
  Collider2D* high = low == self ? other : self;
  const TriggerPair pair{(uint64_t{low->id_} << 32) | high->id_,
                         low,
                         high,
                         self,
                         {ownPose.p.x, ownPose.p.y, ownPose.q.s, ownPose.q.c},
                         {otherPose.p.x, otherPose.p.y, otherPose.q.s, otherPose.q.c},
                         self->shapeVersion_,
                         other->shapeVersion_};
  // A trigger resting on still shapes (the magma on the walls, a coin under a sleeping body)
  // stays in its overlap without the shape test being run again.
  if (!FoundBefore(pair) && !b2TestOverlap(own.GetShape(), 0, fixture.GetShape(), 0, ownPose, otherPose))
    return true;
  found_.push_back(pair);
  return true;
}

bool PhysicsWorld::FoundBefore(const TriggerPair& pair) const {
  const auto known = std::lower_bound(pairs_.begin(), pairs_.end(), pair);
  if (known == pairs_.end() || known->key != pair.key) return false;
  // Poses compared bit for bit: a zero of the other sign is another input to the test.
  auto same = [](const Pose& x, const Pose& y) { return std::memcmp(&x, &y, sizeof(Pose)) == 0; };
  return known->tester == pair.tester && known->testerShape == pair.testerShape &&
         known->otherShape == pair.otherShape && same(known->testerPose, pair.testerPose) &&
         same(known->otherPose, pair.otherPose);
}

}  // namespace upshot

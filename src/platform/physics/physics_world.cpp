#include "platform/physics/physics_world.h"

#include "platform/common/log.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace upshot {
namespace {

// Room for a level's worth of objects, so that the first steps of a run do not grow the lists.
constexpr size_t kReserve = 512;
/// Room for the static shapes met by the moving triggers that stand still; past it they query.
constexpr size_t kStillNearRoom = 4096;

Vec2 ToVec2(const b2Vec2& v) { return {v.x, v.y}; }

// Box2D keeps its body list private; parking needs the links and the little that Box2D's step
// does to every listed body. A pointer to a private member may be named in an explicit
// instantiation, and a friend function defined there hands it out: EXPOSE(Tag, Class, field,
// type) makes Member(Tag{}) the pointer to Class::field.
template <class Tag, typename Tag::Type M>
struct Expose {
  friend typename Tag::Type Member(Tag) { return M; }
};
#define EXPOSE(Tag, Class, field, type) \
  struct Tag {                          \
    using Type = type Class::*;         \
    friend Type Member(Tag);            \
  };                                    \
  template struct Expose<Tag, &Class::field>
EXPOSE(BodyPrev, b2Body, m_prev, b2Body*);
EXPOSE(BodyNext, b2Body, m_next, b2Body*);
EXPOSE(BodyFlags, b2Body, m_flags, uint16);
EXPOSE(BodySweep, b2Body, m_sweep, b2Sweep);
EXPOSE(BodyForce, b2Body, m_force, b2Vec2);
EXPOSE(BodyTorque, b2Body, m_torque, float);
EXPOSE(WorldBodies, b2World, m_bodyList, b2Body*);
EXPOSE(FixtureProxies, b2Fixture, m_proxies, b2FixtureProxy*);
// What b2Body::SetEnabled and SetTransform do to each of a body's shapes, done to one shape of
// the static body.
EXPOSE(FixtureProxyCount, b2Fixture, m_proxyCount, int32);
using CreateProxiesFn = void(b2BroadPhase*, const b2Transform&);
using DestroyProxiesFn = void(b2BroadPhase*);
using SynchronizeFn = void(b2BroadPhase*, const b2Transform&, const b2Transform&);
EXPOSE(FixtureCreateProxies, b2Fixture, CreateProxies, CreateProxiesFn);
EXPOSE(FixtureDestroyProxies, b2Fixture, DestroyProxies, DestroyProxiesFn);
EXPOSE(FixtureSynchronize, b2Fixture, Synchronize, SynchronizeFn);
EXPOSE(WorldNewContacts, b2World, m_newContacts, bool);
#undef EXPOSE

constexpr uint16 kIslandFlag = 0x0001;  // b2Body::e_islandFlag in Box2D 2.4

}  // namespace

/// Box2D's hooks into the world. They only record: nothing may change the world while Box2D
/// is stepping or querying it.
class PhysicsWorld::Callbacks final : public b2ContactListener,
                                      public b2ContactFilter,
                                      public b2QueryCallback {
 public:
  explicit Callbacks(PhysicsWorld& world) : world_(world) {}

  void BeginContact(b2Contact* contact) override { world_.RecordContact(*contact); }
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return world_.ShouldCollide(*a, *b); }
  bool ReportFixture(b2Fixture* fixture) override {
    if (world_.recordingStill_ && fixture->GetBody()->GetType() == b2_staticBody) {
      std::vector<b2Fixture*>& near = world_.stillNear_;
      if (near.size() < near.capacity())
        near.push_back(fixture);
      else
        world_.recordingStill_ = false;  // no room: this trigger goes on asking the tree
    }
    return world_.ReportOverlap(*fixture);
  }

 private:
  PhysicsWorld& world_;
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      callbacks_(std::make_unique<Callbacks>(*this)),
      world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {
  world_->SetContactListener(callbacks_.get());
  world_->SetContactFilter(callbacks_.get());
  layerNames_[kDefaultLayer] = "Default";
  layerMasks_.fill(~0u);
  bodies_.reserve(kReserve);
  colliders_.reserve(kReserve);
  triggers_.reserve(kReserve);
  contacts_.reserve(kReserve);
  keptTouching_.reserve(kReserve);
  pairs_.reserve(kReserve);
  found_.reserve(kReserve);
  movers_.reserve(kReserve);
  stillTriggers_.reserve(kReserve);
  movingTriggers_.reserve(kReserve);
  stillNear_.reserve(kStillNearRoom);
  triggerEvents_.reserve(kReserve);
  // Parking knows Box2D 2.4's body list; another version keeps every body listed.
  parking_ = b2_version.major == 2 && b2_version.minor == 4;
  b2BodyDef statics;
  statics.type = b2_staticBody;
  CreateBody(statics, staticSlot_);
}

PhysicsWorld::~PhysicsWorld() {
  // Box2D's world frees the shapes of the bodies in its list.
  for (BodySlot* slot = slots_; slot; slot = slot->next) Relink(*slot);
}

Collider2D* PhysicsWorld::ColliderOf(b2Fixture& fixture) {
  return reinterpret_cast<Collider2D*>(fixture.GetUserData().pointer);
}

Vec2 PhysicsWorld::Gravity() const { return ToVec2(world_->GetGravity()); }

void PhysicsWorld::SetGravity(Vec2 gravity) {
  if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
    Log::Error("gravity ({}, {}) is not a finite vector; keeping the old one", gravity.x, gravity.y);
    return;
  }
  world_->SetGravity({gravity.x, gravity.y});
}

// Layers.

int PhysicsWorld::NameToLayer(std::string_view name) {
  if (name.empty()) {
    Log::Error("a physics layer needs a name");
    return -1;
  }
  for (int i = 0; i < kLayerCount; ++i)
    if (layerNames_[i] == name) return i;
  for (int i = 0; i < kLayerCount; ++i) {
    if (!layerNames_[i].empty()) continue;
    layerNames_[i] = std::string(name);
    return i;
  }
  Log::Error("no free physics layer for \"{}\": all {} are named", name, kLayerCount);
  return -1;
}

const std::string& PhysicsWorld::LayerToName(int layer) const {
  static const std::string kNone;
  return layer >= 0 && layer < kLayerCount ? layerNames_[layer] : kNone;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    Log::Error("physics layers {} and {}: a layer number is 0 to {}", a, b, kLayerCount - 1);
    return;
  }
  const uint32_t bitA = 1u << a, bitB = 1u << b;
  if (collide) {
    layerMasks_[a] |= bitB;
    layerMasks_[b] |= bitA;
  } else {
    layerMasks_[a] &= ~bitB;
    layerMasks_[b] &= ~bitA;
  }
  ++matrixVersion_;  // every collider refilters before the next step
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  return (layerMasks_[ClampLayer(a)] >> ClampLayer(b)) & 1u;
}

int PhysicsWorld::ClampLayer(int layer) { return layer >= 0 && layer < kLayerCount ? layer : kDefaultLayer; }

// Bodies.

b2Body* PhysicsWorld::CreateBody(const b2BodyDef& def, BodySlot& slot) {
  // Box2D puts a new body at the head of its list; its slot goes at the head of the slots.
  slot.body = world_->CreateBody(&def);
  StillShapesChanged();
  slot.parked = false;
  slot.prev = nullptr;
  slot.next = slots_;
  if (slots_) slots_->prev = &slot;
  slots_ = &slot;
  return slot.body;
}

void PhysicsWorld::DestroyBody(BodySlot& slot) {
  if (!slot.body) return;
  Relink(slot);  // Box2D unlinks the body it destroys
  StillShapesChanged();
  world_->DestroyBody(slot.body);
  if (slot.prev) slot.prev->next = slot.next;
  if (slot.next) slot.next->prev = slot.prev;
  if (slots_ == &slot) slots_ = slot.next;
  slot = BodySlot{};
}

std::vector<const Rigidbody2D*> PhysicsWorld::ListedBodies() const {
  std::vector<const Rigidbody2D*> listed;
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    listed.push_back(reinterpret_cast<const Rigidbody2D*>(b->GetUserData().pointer));
  return listed;
}

int PhysicsWorld::BodyCount() const { return world_->GetBodyCount(); }

// The shared static body's shapes.

bool PhysicsWorld::InBroadPhase(const b2Fixture& fixture) { return fixture.*Member(FixtureProxyCount{}) > 0; }

void PhysicsWorld::TakeOutOfPlay(b2Fixture& fixture) {
  if (!InBroadPhase(fixture)) return;
  // As b2Body::SetEnabled(false) does for a body: its proxies go, then its contacts.
  b2ContactManager& contacts = const_cast<b2ContactManager&>(world_->GetContactManager());
  (fixture.*Member(FixtureDestroyProxies{}))(&contacts.m_broadPhase);
  for (b2ContactEdge* edge = StaticBody().GetContactList(); edge;) {
    b2Contact* contact = edge->contact;
    edge = edge->next;
    if (contact->GetFixtureA() == &fixture || contact->GetFixtureB() == &fixture) contacts.Destroy(contact);
  }
  StillShapesChanged();
}

void PhysicsWorld::PutInPlay(b2Fixture& fixture) {
  if (InBroadPhase(fixture)) return;
  b2ContactManager& contacts = const_cast<b2ContactManager&>(world_->GetContactManager());
  (fixture.*Member(FixtureCreateProxies{}))(&contacts.m_broadPhase, StaticBody().GetTransform());
  world_.get()->*Member(WorldNewContacts{}) = true;  // its contacts are found before the next step
  StillShapesChanged();
}

void PhysicsWorld::Replaced(b2Fixture& fixture) {
  b2ContactManager& contacts = const_cast<b2ContactManager&>(world_->GetContactManager());
  const b2Transform& origin = StaticBody().GetTransform();
  (fixture.*Member(FixtureSynchronize{}))(&contacts.m_broadPhase, origin, origin);
  world_.get()->*Member(WorldNewContacts{}) = true;
  StillShapesChanged();
}

void PhysicsWorld::Park(BodySlot& slot) {
  if (!parking_ || !slot.body || slot.parked || slot.body->IsEnabled()) return;
  b2Body& body = *slot.body;
  b2Body* prev = body.*Member(BodyPrev{});
  b2Body* next = body.*Member(BodyNext{});
  if (prev) prev->*Member(BodyNext{}) = next;
  if (next) next->*Member(BodyPrev{}) = prev;
  if (world_.get()->*Member(WorldBodies{}) == &body) world_.get()->*Member(WorldBodies{}) = next;
  body.*Member(BodyPrev{}) = nullptr;
  body.*Member(BodyNext{}) = nullptr;
  slot.parked = true;
  slot.parkedAtStep = stepCount_;
}

void PhysicsWorld::Unpark(BodySlot& slot) {
  if (!slot.parked) return;
  Relink(slot);
  if (slot.parkedAtStep == stepCount_) return;
  // What each step does to every listed body, enabled or not, would have happened to it.
  b2Body& body = *slot.body;
  body.*Member(BodyFlags{}) &= static_cast<uint16>(~kIslandFlag);
  (body.*Member(BodySweep{})).alpha0 = 0.0f;
  (body.*Member(BodyForce{})).SetZero();
  body.*Member(BodyTorque{}) = 0.0f;
}

void PhysicsWorld::Relink(BodySlot& slot) {
  if (!slot.parked) return;
  slot.parked = false;
  // Before the nearest listed body made before it, or else after the nearest made after it.
  b2Body& body = *slot.body;
  b2Body*& head = world_.get()->*Member(WorldBodies{});
  BodySlot* after = slot.next;
  while (after && after->parked) after = after->next;
  b2Body* next = after ? after->body : nullptr;
  b2Body* prev = nullptr;
  if (next) {
    prev = next->*Member(BodyPrev{});
  } else {
    BodySlot* before = slot.prev;
    while (before && before->parked) before = before->prev;
    if (before) prev = before->body;
  }
  body.*Member(BodyPrev{}) = prev;
  body.*Member(BodyNext{}) = next;
  if (next) next->*Member(BodyPrev{}) = &body;
  if (prev)
    prev->*Member(BodyNext{}) = &body;
  else
    head = &body;
}

// Membership. Swap-remove keeps enabling and disabling pooled objects constant-time.

void PhysicsWorld::AddBody(Rigidbody2D& body) {
  if (body.listIndex_ >= 0) return;
  body.listIndex_ = static_cast<int>(bodies_.size());
  bodies_.push_back(&body);
}

void PhysicsWorld::RemoveBody(Rigidbody2D& body) {
  if (body.listIndex_ < 0) return;
  Rigidbody2D* last = bodies_.back();
  bodies_[body.listIndex_] = last;
  last->listIndex_ = body.listIndex_;
  bodies_.pop_back();
  body.listIndex_ = -1;
}

void PhysicsWorld::AddCollider(Collider2D& collider) {
  if (collider.listIndex_ >= 0) return;
  collider.listIndex_ = static_cast<int>(colliders_.size());
  colliders_.push_back(&collider);
  ListTrigger(collider, collider.trigger_);
}

void PhysicsWorld::RemoveCollider(Collider2D& collider) {
  if (collider.listIndex_ < 0) return;
  Collider2D* last = colliders_.back();
  colliders_[collider.listIndex_] = last;
  last->listIndex_ = collider.listIndex_;
  colliders_.pop_back();
  collider.listIndex_ = -1;
  ListTrigger(collider, false);
}

void PhysicsWorld::ListTrigger(Collider2D& collider, bool listed) {
  if (listed == (collider.triggerIndex_ >= 0)) return;
  StillShapesChanged();
  if (listed) {
    collider.triggerIndex_ = static_cast<int>(triggers_.size());
    triggers_.push_back(&collider);
    return;
  }
  Collider2D* last = triggers_.back();
  triggers_[collider.triggerIndex_] = last;
  last->triggerIndex_ = collider.triggerIndex_;
  triggers_.pop_back();
  collider.triggerIndex_ = -1;
}

void PhysicsWorld::ForgetTriggerPairs(const Collider2D& collider) {
  std::erase_if(pairs_, [&](const TriggerPair& p) { return p.a == &collider || p.b == &collider; });
}

const b2AABB& PhysicsWorld::BroadPhaseBox(b2Fixture& fixture) const {
  return world_->GetContactManager().m_broadPhase.GetFatAABB((fixture.*Member(FixtureProxies{}))[0].proxyId);
}

namespace {

/// Two colliders' ids as one key, the lower in the high half.
uint64_t PairKey(uint32_t x, uint32_t y) { return x < y ? (uint64_t{x} << 32) | y : (uint64_t{y} << 32) | x; }

}  // namespace

void PhysicsWorld::KeepTouching(b2Body& body) {
  for (b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next) {
    b2Contact& contact = *edge->contact;
    if (!contact.IsTouching()) continue;
    const Collider2D* a = ColliderOf(*contact.GetFixtureA());
    const Collider2D* b = ColliderOf(*contact.GetFixtureB());
    if (a && b) keptTouching_.push_back(PairKey(a->id_, b->id_));
  }
}

void PhysicsWorld::WakeAround(b2Body& body) {
  // Only solid shapes hold anything up or push it: a body of triggers alone (a coin homing in,
  // the magma) wakes nothing when it moves or leaves.
  bool solid = false;
  for (const b2Fixture* f = body.GetFixtureList(); f && !solid; f = f->GetNext()) solid = !f->IsSensor();
  if (!solid) return;
  for (b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next) edge->other->SetAwake(true);
  if (!body.IsEnabled()) return;
  // Every dynamic body with a shape whose broad-phase box meets one of this body's shapes wakes:
  // the broad phase's tree finds them, whatever the number of bodies in play. Waking only sets
  // flags, so the order the tree reports them in does not matter.
  class Waker final : public b2QueryCallback {
   public:
    bool ReportFixture(b2Fixture* fixture) override {
      b2Body& other = *fixture->GetBody();
      if (other.GetType() == b2_dynamicBody && other.IsEnabled()) other.SetAwake(true);
      return true;
    }
  } waker;
  for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) world_->QueryAABB(&waker, f->GetAABB(0));
}

void PhysicsWorld::WakeAround(b2Fixture& fixture) {
  if (fixture.IsSensor()) return;
  // The static body touches whatever rests on any static shape: only this shape's contacts count.
  for (b2ContactEdge* edge = fixture.GetBody()->GetContactList(); edge; edge = edge->next)
    if (edge->contact->GetFixtureA() == &fixture || edge->contact->GetFixtureB() == &fixture)
      edge->other->SetAwake(true);
  if (!InBroadPhase(fixture)) return;
  const b2AABB& box = fixture.GetAABB(0);
  for (Rigidbody2D* rigidbody : bodies_) {
    b2Body& other = *rigidbody->body_;
    if (other.GetType() != b2_dynamicBody || !other.IsEnabled()) continue;
    for (b2Fixture* g = other.GetFixtureList(); g; g = g->GetNext())
      if (b2TestOverlap(box, BroadPhaseBox(*g))) {
        other.SetAwake(true);
        break;
      }
  }
}

// The step.

void PhysicsWorld::Step(float seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  SyncBeforeStep(seconds);
  contacts_.clear();
  if (probe_) probe_->BeforeSolverStep(seconds);
  world_->Step(seconds, kVelocityIterations, kPositionIterations);
  if (probe_) probe_->AfterSolverStep();
  keptTouching_.clear();  // the kept touches began again in this step, if they still touch
  ++stepCount_;
  SyncAfterStep();
  FindTriggerOverlaps();
  DispatchContacts();
  DispatchTriggers();
}

void PhysicsWorld::SyncBeforeStep(float seconds) {
  // Bodies first: a collider carried by an ancestor's body places itself relative to it.
  for (Rigidbody2D* body : bodies_) body->SyncBeforeStep(seconds);
  // The poses the last step wrote back move whole subtrees with their bodies, which leaves
  // every shape where it sits on its body: only code (a frame's logic, a hook) moves a shape.
  if (Transform::ChangesOnThisThread() == quietChanges_ && matrixVersion_ == quietMatrix_) return;
  for (Collider2D* collider : colliders_) collider->SyncBeforeStep();
}

void PhysicsWorld::SyncAfterStep() {
  for (Rigidbody2D* body : bodies_) body->SyncAfterStep();
  quietChanges_ = Transform::ChangesOnThisThread();
  quietMatrix_ = matrixVersion_;
}

void PhysicsWorld::QueryTree(const b2AABB& box) { world_->QueryAABB(callbacks_.get(), box); }

bool PhysicsWorld::ShouldCollide(b2Fixture& a, b2Fixture& b) const {
  // Triggers make no Box2D contacts at all: the adapter tests them itself after the step.
  if (a.IsSensor() || b.IsSensor()) return false;
  const Collider2D* ca = ColliderOf(a);
  const Collider2D* cb = ColliderOf(b);
  return !ca || !cb || LayersCollide(ca->layer_, cb->layer_);
}

void PhysicsWorld::RecordContact(b2Contact& contact) {
  b2Fixture& fa = *contact.GetFixtureA();
  b2Fixture& fb = *contact.GetFixtureB();
  if (fa.IsSensor() || fb.IsSensor()) return;
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  if (!a || !b) return;
  if (!keptTouching_.empty() &&
      std::find(keptTouching_.begin(), keptTouching_.end(), PairKey(a->id_, b->id_)) != keptTouching_.end())
    return;
  b2WorldManifold manifold;
  contact.GetWorldManifold(&manifold);
  b2Vec2 point;
  if (contact.GetManifold()->pointCount > 0) {
    point = manifold.points[0];
  } else {
    // A touching contact has a point; without one, halfway between the two objects (a shape of
    // the static body has no position of its own).
    const Vec3 between = (a->GetTransform().Position() + b->GetTransform().Position()) * 0.5f;
    point.Set(between.x, between.y);
  }
  const b2Vec2 va = fa.GetBody()->GetLinearVelocityFromWorldPoint(point);
  const b2Vec2 vb = fb.GetBody()->GetLinearVelocityFromWorldPoint(point);
  contacts_.push_back({a, b, ToVec2(point), ToVec2(manifold.normal), ToVec2(vb - va)});
}

// Hooks, after the step. Each receiver is checked again before every call: an earlier hook of
// the same batch may have switched it off or destroyed it.

template <class Hook>
void PhysicsWorld::Send(Collider2D& receiver, const Ref<Collider2D>& other, Component::ContactHook kind,
                        Hook&& hook) {
  const Ref<Collider2D> self(&receiver);
  const Ref<SceneObject> targets[2] = {&receiver.Owner(), receiver.BodyObject()};
  for (const Ref<SceneObject>& target : targets) {
    // Only a hook that runs can switch things off: the checks are redone after each one. A
    // component known to have no hook of this kind would do nothing, so it is passed by.
    SceneObject* object = nullptr;
    bool check = true;
    for (size_t i = 0;; ++i) {
      if (check) {
        object = target.Get();
        if (!object || !object->ActiveInHierarchy() || !self || !other) break;
        check = false;
      }
      if (i >= object->Components().size()) break;
      Component& component = *object->Components()[i];
      if (component.LacksContactHook(kind) || !component.IsActiveAndEnabled()) continue;
      hook(component);
      check = true;
    }
  }
}

void PhysicsWorld::DispatchContacts() {
  for (size_t i = 0; i < contacts_.size(); ++i) {
    const ContactEvent e = contacts_[i];
    // Box2D's normal points from a to b; each receiver gets it pointing toward itself.
    SendCollision(e.a, e.b, e.point, -e.normal, e.relativeVelocity);
    SendCollision(e.b, e.a, e.point, e.normal, -e.relativeVelocity);
  }
  contacts_.clear();
}

void PhysicsWorld::SendCollision(const Ref<Collider2D>& self, const Ref<Collider2D>& other, Vec2 point,
                                 Vec2 normal, Vec2 relativeVelocity) {
  Collider2D* receiver = self.Get();
  Collider2D* hit = other.Get();
  if (!receiver || !hit || !receiver->IsActiveAndEnabled()) return;
  const Collision collision{hit->ReportedObject(), hit, point, normal, relativeVelocity};
  Send(*receiver, other, Component::kCollisionBeginHook,
       [&](Component& c) { c.OnCollisionBegin(collision); });
}

void PhysicsWorld::DispatchTriggers() {
  for (size_t i = 0; i < triggerEvents_.size(); ++i) {
    const TriggerEvent e = triggerEvents_[i];
    SendTrigger(e.a, e.b, e.begin);
    SendTrigger(e.b, e.a, e.begin);
  }
  triggerEvents_.clear();
}

void PhysicsWorld::SendTrigger(const Ref<Collider2D>& self, const Ref<Collider2D>& other, bool begin) {
  Collider2D* receiver = self.Get();
  Collider2D* overlapped = other.Get();
  if (!receiver || !overlapped || !receiver->IsActiveAndEnabled()) return;
  if (begin)
    Send(*receiver, other, Component::kTriggerBeginHook,
         [&](Component& c) { c.OnTriggerBegin(*overlapped); });
  else if (!receiver->DeafToStays())
    Send(*receiver, other, Component::kTriggerStayHook, [&](Component& c) { c.OnTriggerStay(*overlapped); });
}

}  // namespace upshot

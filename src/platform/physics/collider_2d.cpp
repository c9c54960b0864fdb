#include "platform/physics/collider_2d.h"

#include "platform/common/log.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"

#include <box2d/box2d.h>

#include <cmath>

namespace upshot {
namespace {

// Box2D's linear slop: the smallest length it resolves. Zero-sized shapes (an object scaled
// from nothing) stay this small instead of degenerate.
constexpr float kMinExtent = 0.005f;
// Placements closer than this are the same; a body's own write-back leaves float noise.
constexpr float kPlacementTolerance = 1e-5f;

uint32_t lastColliderId = 0;

// The transform Box2D would give a body at `pose`, made the way b2Body makes its own.
b2Transform PoseTransform(Vec2 position, float angle) {
  return b2Transform(b2Vec2(position.x, position.y), b2Rot(angle));
}

bool FiniteMaterial(const PhysicsMaterial2D& m) {
  return std::isfinite(m.friction) && std::isfinite(m.bounciness) && m.friction >= 0 && m.bounciness >= 0;
}

}  // namespace

Collider2D::Collider2D() : id_(++lastColliderId) {}

Collider2D::~Collider2D() {
  if (world_) {
    world_->RemoveCollider(*this);
    world_->ForgetTriggerPairs(*this);
  }
  Unbuild();
}

bool Collider2D::Placement::Near(const Placement& o) const {
  auto near = [](float a, float b) { return std::fabs(a - b) <= kPlacementTolerance; };
  return near(scale.x, o.scale.x) && near(scale.y, o.scale.y) && near(position.x, o.position.x) &&
         near(position.y, o.position.y) && near(angle, o.angle);
}

Vec2 Collider2D::PlacedCenter(Vec2 offset, const Placement& at) {
  // A negative scale mirrors the offset along with the picture.
  const Vec2 local{offset.x * at.scale.x, offset.y * at.scale.y};
  const float c = std::cos(at.angle), s = std::sin(at.angle);
  return {at.position.x + c * local.x - s * local.y, at.position.y + s * local.x + c * local.y};
}

float Collider2D::SafeExtent(float length) {
  return std::isfinite(length) && length > kMinExtent ? length : kMinExtent;
}

// Settings.

void Collider2D::SetTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  if (world_) world_->ListTrigger(*this, false);
  trigger_ = trigger;
  if (world_ && listIndex_ >= 0) world_->ListTrigger(*this, trigger);
  if (!fixture_) return;
  fixture_->SetSensor(trigger);
  fixture_->SetDensity(trigger ? 0.0f : 1.0f);  // triggers carry none of the body's mass
  fixture_->Refilter();  // existing contacts are dropped or new ones found before the next step
  if (body_) body_->ApplyMass();
}

void Collider2D::SetOffset(Vec2 offset) {
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
    Log::Error("collider of \"{}\": offset is not finite", Owner().Name());
    return;
  }
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::SetMaterial(const PhysicsMaterial2D& material) {
  if (!FiniteMaterial(material)) {
    Log::Error("collider of \"{}\": friction {} and bounciness {} must be 0 or more", Owner().Name(),
               material.friction, material.bounciness);
    return;
  }
  material_ = material;
  if (!fixture_) return;
  fixture_->SetFriction(material.friction);
  fixture_->SetRestitution(material.bounciness);
  // Contacts mix the pair's values when they begin: refresh the ones already touching.
  for (b2ContactEdge* edge = fixture_->GetBody()->GetContactList(); edge; edge = edge->next) {
    b2Contact* contact = edge->contact;
    if (contact->GetFixtureA() != fixture_ && contact->GetFixtureB() != fixture_) continue;
    contact->ResetFriction();
    contact->ResetRestitution();
  }
}

void Collider2D::SetFriction(float friction) {
  PhysicsMaterial2D m = material_;
  m.friction = friction;
  SetMaterial(m);
}

void Collider2D::SetBounciness(float bounciness) {
  PhysicsMaterial2D m = material_;
  m.bounciness = bounciness;
  SetMaterial(m);
}

void Collider2D::ShapeChanged() {
  shapeDirty_ = true;
  if (fixture_) Refresh();
}

Rigidbody2D* Collider2D::AttachedBody() const {
  for (SceneObject* o = &Owner(); o; o = o->Parent())
    if (auto* body = o->GetComponent<Rigidbody2D>()) return body;
  return nullptr;
}

// Building the fixture.

void Collider2D::Build(Rigidbody2D* body) {
  world_ = &GetEngine().Physics();
  body_ = body;
  deafOwn_ = -1;   // another body's object hears this collider now
  RefreshLayer();  // before the fixture exists: its first contacts are filtered right
  b2FixtureDef def;
  def.friction = material_.friction;
  def.restitution = material_.bounciness;
  def.isSensor = trigger_;
  def.density = trigger_ ? 0.0f : 1.0f;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  const Placement at = CurrentPlacement();
  if (body) {
    fixture_ = CreateFixture(*body->EnsureBody(), def, at, nullptr);
  } else {
    placed_ = CurrentPose();
    const b2Transform pose = PoseTransform(placed_.position, placed_.angle);
    fixture_ = CreateFixture(world_->StaticBody(), def, at, &pose);
  }
  world_->StillShapesChanged();
  ++shapeVersion_;
  built_ = at;
  shapeDirty_ = false;
  seenVersion_ = GetTransform().Version();
  if (body) body->Attach(*this);
}

void Collider2D::Unbuild() {
  if (world_) world_->StillShapesChanged();
  if (fixture_ && body_) {
    body_->body_->DestroyFixture(fixture_);
    body_->Detach(*this);
  } else if (fixture_) {
    world_->StaticBody().DestroyFixture(fixture_);  // with its contacts
  }
  fixture_ = nullptr;
  body_ = nullptr;
}

void Collider2D::LoseBody() {
  fixture_ = nullptr;
  body_ = nullptr;
}

Collider2D::Placement Collider2D::CurrentPlacement() const {
  const Transform& t = GetTransform();
  Placement at;
  const Vec3 scale = t.LossyScale();
  at.scale = {scale.x, scale.y};
  if (body_ && &body_->Owner() != &Owner()) {
    // Carried by an ancestor's body: the shape sits where the object sits in that body's frame.
    const Transform& bt = body_->GetTransform();
    const float bodyAngle = bt.Rotation().AngleZ() * kDegToRad;
    const Vec3 d = t.Position() - bt.Position();
    const float c = std::cos(-bodyAngle), s = std::sin(-bodyAngle);
    at.position = {c * d.x - s * d.y, s * d.x + c * d.y};
    at.angle = t.Rotation().AngleZ() * kDegToRad - bodyAngle;
  }
  return at;
}

Collider2D::Pose Collider2D::CurrentPose() const {
  const Transform& t = GetTransform();
  return {t.Position().xy(), t.Rotation().AngleZ() * kDegToRad};
}

SceneObject* Collider2D::ReportedObject() const { return body_ ? &body_->Owner() : &Owner(); }

SceneObject* Collider2D::BodyObject() const {
  return body_ && &body_->Owner() != &Owner() ? &body_->Owner() : nullptr;
}

// Following the object.

void Collider2D::RefreshLayer() {
  rawLayer_ = Owner().Layer();
  const int layer = PhysicsWorld::ClampLayer(rawLayer_);
  if (layer != rawLayer_ && !warnedLayer_) {
    Log::Error("\"{}\" is on layer {}, outside 0 to {}: it collides as Default", Owner().Name(), rawLayer_,
               PhysicsWorld::kLayerCount - 1);
  }
  warnedLayer_ = layer != rawLayer_;
  const bool changed = layer != layer_ || matrixVersion_ != world_->MatrixVersion();
  layer_ = layer;
  matrixVersion_ = world_->MatrixVersion();
  if (changed && fixture_) fixture_->Refilter();
}

void Collider2D::Refresh() {
  RefreshLayer();
  const Placement at = CurrentPlacement();
  if (body_) {
    if (shapeDirty_ || !at.Near(built_)) {
      Reshape(*fixture_, at, nullptr);
      ++shapeVersion_;
      built_ = at;
      shapeDirty_ = false;
      // Re-placing the body at its own pose refits the broad-phase box around the new shape.
      b2Body* carrier = fixture_->GetBody();
      carrier->SetTransform(carrier->GetPosition(), carrier->GetAngle());
      world_->StillShapesChanged();
      world_->WakeAround(*carrier);
      body_->ApplyMass();
    }
  } else {
    // On the static body the pose is part of the shape: any move, however small, writes it
    // anew, as setting a body's transform would have moved it.
    const Pose pose = CurrentPose();
    if (shapeDirty_ || !at.Near(built_) || !(pose == placed_)) {
      const b2Transform xf = PoseTransform(pose.position, pose.angle);
      Reshape(*fixture_, at, &xf);
      ++shapeVersion_;  // the trigger tests see the static body's pose unchanged
      built_ = at;
      placed_ = pose;
      shapeDirty_ = false;
      world_->Replaced(*fixture_);
      world_->WakeAround(*fixture_);
    }
  }
  seenVersion_ = GetTransform().Version();
}

void Collider2D::SyncBeforeStep() {
  if (!fixture_) return;
  if (Owner().Layer() != rawLayer_ || matrixVersion_ != world_->MatrixVersion()) RefreshLayer();
  if (GetTransform().Version() != seenVersion_) Refresh();
}

bool Collider2D::DeafToStays() {
  const SceneObject* carrier = BodyObject();
  const int own = static_cast<int>(Owner().Components().size());
  const int carried = carrier ? static_cast<int>(carrier->Components().size()) : 0;
  if (own == deafOwn_ && carried == deafCarrier_ && carrier == deafBodyObject_) return true;
  // A component learns that it lacks a hook when its default hook first runs: until all of
  // them have, the stays go the long way.
  auto deaf = [](const SceneObject* object) {
    if (!object) return true;
    for (const auto& c : object->Components())
      if (!c->LacksContactHook(Component::kTriggerStayHook)) return false;
    return true;
  };
  if (!deaf(&Owner()) || !deaf(carrier)) return false;
  deafOwn_ = own;
  deafCarrier_ = carried;
  deafBodyObject_ = carrier;
  return true;
}

// Life.

void Collider2D::OnEnabled() {
  world_ = &GetEngine().Physics();
  Rigidbody2D* body = AttachedBody();
  // Moved under another body (or away from one) while out of play: start over.
  if (fixture_ && body != body_) Unbuild();
  if (!fixture_) {
    Build(body);
  } else {
    Refresh();
    if (!body_) world_->PutInPlay(*fixture_);
  }
  world_->AddCollider(*this);
}

void Collider2D::OnDisabled() {
  if (!world_) return;
  world_->RemoveCollider(*this);
  world_->ForgetTriggerPairs(*this);
  if (fixture_ && !body_) {
    // Only this shape leaves: what rested on it wakes, what rests on other static shapes sleeps on.
    world_->WakeAround(*fixture_);
    world_->TakeOutOfPlay(*fixture_);
    return;
  }
  if (fixture_) world_->WakeAround(*fixture_->GetBody());
  if (fixture_ && body_->IsActiveAndEnabled()) {
    // The body stays in play without this shape. When the whole object leaves, the disabled
    // body keeps the shape for its return.
    Unbuild();
  }
}

void Collider2D::OnDestroyed() {
  if (world_) {
    world_->RemoveCollider(*this);
    world_->ForgetTriggerPairs(*this);
  }
  Unbuild();
}

}  // namespace upshot

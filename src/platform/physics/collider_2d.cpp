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
  RefreshLayer();  // before the fixture exists: its first contacts are filtered right
  b2FixtureDef def;
  def.friction = material_.friction;
  def.restitution = material_.bounciness;
  def.isSensor = trigger_;
  def.density = trigger_ ? 0.0f : 1.0f;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  b2Body* carrier;
  if (body) {
    carrier = body->EnsureBody();
  } else {
    const Transform& t = GetTransform();
    b2BodyDef bodyDef;
    bodyDef.type = b2_staticBody;
    bodyDef.position.Set(t.Position().x, t.Position().y);
    bodyDef.angle = t.Rotation().AngleZ() * kDegToRad;
    ownBody_ = world_->CreateBody(bodyDef, ownSlot_);
    carrier = ownBody_;
  }
  const Placement at = CurrentPlacement();
  fixture_ = CreateFixture(*carrier, def, at);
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
  }
  if (ownBody_) world_->DestroyBody(ownSlot_);  // takes the fixture with it
  ownBody_ = nullptr;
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

void Collider2D::PlaceOwnBody() {
  const Transform& t = GetTransform();
  const Vec3 p = t.Position();
  const float angle = t.Rotation().AngleZ() * kDegToRad;
  const b2Vec2 at = ownBody_->GetPosition();
  if (at.x == p.x && at.y == p.y && ownBody_->GetAngle() == angle) return;
  ownBody_->SetTransform({p.x, p.y}, angle);
  world_->StillShapesChanged();
  world_->WakeAround(*ownBody_);
}

void Collider2D::Refresh() {
  RefreshLayer();
  const Placement at = CurrentPlacement();
  if (shapeDirty_ || !at.Near(built_)) {
    Reshape(*fixture_, at);
    ++shapeVersion_;
    built_ = at;
    shapeDirty_ = false;
    // Re-placing the body at its own pose refits the broad-phase box around the new shape.
    b2Body* carrier = fixture_->GetBody();
    carrier->SetTransform(carrier->GetPosition(), carrier->GetAngle());
    world_->StillShapesChanged();
    world_->WakeAround(*carrier);
    if (body_) body_->ApplyMass();
  }
  if (ownBody_) PlaceOwnBody();
  seenVersion_ = GetTransform().Version();
}

void Collider2D::SyncBeforeStep() {
  if (!fixture_) return;
  if (Owner().Layer() != rawLayer_ || matrixVersion_ != world_->MatrixVersion()) RefreshLayer();
  if (GetTransform().Version() != seenVersion_) Refresh();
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
    if (ownBody_) {
      world_->Unpark(ownSlot_);
      ownBody_->SetEnabled(true);
      world_->StillShapesChanged();
    }
  }
  world_->AddCollider(*this);
}

void Collider2D::OnDisabled() {
  if (!world_) return;
  world_->RemoveCollider(*this);
  world_->ForgetTriggerPairs(*this);
  if (b2Body* carrier = fixture_ ? fixture_->GetBody() : nullptr) world_->WakeAround(*carrier);
  if (ownBody_) {
    ownBody_->SetEnabled(false);
    world_->StillShapesChanged();
    world_->Park(ownSlot_);
  } else if (fixture_ && body_ && body_->IsActiveAndEnabled()) {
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

#include "platform/physics/rigidbody_2d.h"

#include "platform/common/log.h"
#include "platform/core/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace upshot {
namespace {

// A body frozen on both position axes but free to turn takes part in contacts as a very heavy
// body (and its motion is undone after each step), so that what hits it bounces off as from a
// wall while it still turns. Frozen on every axis it is a kinematic body in Box2D instead.
constexpr float kFrozenMassFactor = 1e4f;

b2BodyType ToBox2D(BodyType type) {
  switch (type) {
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

/// The type Box2D gives a body of `type`: a body held in place is kinematic there.
b2BodyType SolverType(BodyType type, bool heldInPlace) {
  return heldInPlace ? b2_kinematicBody : ToBox2D(type);
}

bool SamePose(b2Vec2 p, float angle, Vec2 q, float qAngle) {
  return p.x == q.x && p.y == q.y && angle == qAngle;
}

}  // namespace

Rigidbody2D::Rigidbody2D(BodyType type) : type_(type) {}

Rigidbody2D::~Rigidbody2D() { ReleaseBody(); }

b2Body* Rigidbody2D::EnsureBody() {
  if (body_) return body_;
  world_ = &GetEngine().Physics();
  const Transform& t = GetTransform();
  const Vec3 p = t.Position();
  b2BodyDef def;
  def.type = SolverType(type_, HeldInPlace());
  def.position.Set(p.x, p.y);
  def.angle = t.Rotation().AngleZ() * kDegToRad;
  def.enabled = false;  // OnEnabled puts it in play
  def.linearDamping = linearDrag_;
  def.angularDamping = angularDrag_;
  def.bullet = bullet_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = world_->CreateBody(def, slot_);
  seenVersion_ = t.Version();
  syncedPosition_ = {p.x, p.y};
  syncedAngle_ = def.angle;
  ApplyConstraints();

  // Colliders built before this body existed (static ones, or carried by an outer body) move
  // onto it.
  std::vector<SceneObject*> subtree{&Owner()};
  for (size_t i = 0; i < subtree.size(); ++i) {
    for (SceneObject* child : subtree[i]->Children()) subtree.push_back(child);
    for (const auto& component : subtree[i]->Components()) {
      auto* collider = dynamic_cast<Collider2D*>(component.get());
      if (collider && collider->fixture_ && collider->body_ != this && collider->AttachedBody() == this) {
        collider->Unbuild();
        collider->Build(this);
      }
    }
  }
  return body_;
}

void Rigidbody2D::ReleaseBody() {
  if (!body_) return;
  for (Collider2D* collider : colliders_) collider->LoseBody();
  colliders_.clear();
  world_->RemoveBody(*this);
  world_->DestroyBody(slot_);  // frees the fixtures too
  body_ = nullptr;
}

// Type, mass and constraints.

void Rigidbody2D::SetBodyType(BodyType type) {
  type_ = type;
  if (body_) ApplyType();
}

void Rigidbody2D::SetKinematic(bool kinematic) {
  SetBodyType(kinematic ? BodyType::Kinematic : BodyType::Dynamic);
}

void Rigidbody2D::ApplyType() {
  body_->SetType(SolverType(type_, HeldInPlace()));
  world_->StillShapesChanged();
  ApplyConstraints();
}

bool Rigidbody2D::BothPositionsFrozen() const {
  return HasConstraints(constraints_, Constraints::FreezePosition);
}

bool Rigidbody2D::HeldInPlace() const {
  // Held on every axis, a dynamic body would only be pushed by what touches it and put back
  // after each step, its shapes re-placed in the broad phase and itself kept awake: Box2D holds
  // it as a kinematic body at rest instead, which stops what hits it as a wall does.
  return SimulatesConstraints() && HasConstraints(constraints_, Constraints::FreezeAll);
}

bool Rigidbody2D::SimulatesConstraints() const {
  // Kinematic and static bodies move only as code says; constraints bind the simulation.
  return type_ == BodyType::Dynamic;
}

Vec2 Rigidbody2D::Frozen(Vec2 v) const {
  if (!SimulatesConstraints()) return v;
  if (HasConstraints(constraints_, Constraints::FreezePositionX)) v.x = 0;
  if (HasConstraints(constraints_, Constraints::FreezePositionY)) v.y = 0;
  return v;
}

bool Rigidbody2D::HoldsAnAxis() const {
  return SimulatesConstraints() && (constraints_ & Constraints::FreezePosition) != Constraints::None;
}

void Rigidbody2D::StopFrozenAxes() {
  const b2Vec2 v = body_->GetLinearVelocity();
  const Vec2 frozen = Frozen({v.x, v.y});
  if (frozen.x != v.x || frozen.y != v.y) body_->SetLinearVelocity({frozen.x, frozen.y});
}

void Rigidbody2D::RestoreFrozenAxes() {
  // Contacts may have pushed a frozen axis during the step: put it back.
  const b2Vec2 p = body_->GetPosition();
  const b2Vec2 held(HasConstraints(constraints_, Constraints::FreezePositionX) ? frozenPosition_.x : p.x,
                    HasConstraints(constraints_, Constraints::FreezePositionY) ? frozenPosition_.y : p.y);
  if (held.x != p.x || held.y != p.y) body_->SetTransform(held, body_->GetAngle());
  StopFrozenAxes();
}

void Rigidbody2D::ApplyConstraints() {
  if (!body_) return;
  if (body_->GetType() != SolverType(type_, HeldInPlace())) {
    // Held or let go: the contacts that Box2D drops with the old type and begins again are the
    // same touches going on, not new ones.
    world_->KeepTouching(*body_);
    body_->SetType(SolverType(type_, HeldInPlace()));
    // Box2D finds the dropped contacts again only after the next step's solve, which would
    // leave that step without them: re-placing the body where it is has them found first.
    body_->SetTransform(body_->GetPosition(), body_->GetAngle());
    world_->StillShapesChanged();
  }
  body_->SetFixedRotation(HasConstraints(constraints_, Constraints::FreezeRotation));
  const bool pinned = SimulatesConstraints() && BothPositionsFrozen();
  body_->SetGravityScale(pinned ? 0 : gravityScale_);
  ApplyMass();
  if (!SimulatesConstraints()) return;
  StopFrozenAxes();
  if (HasConstraints(constraints_, Constraints::FreezeRotation)) body_->SetAngularVelocity(0);
  frozenPosition_ = {body_->GetPosition().x, body_->GetPosition().y};
}

void Rigidbody2D::ApplyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // Box2D's own mass comes from the shapes at density 1: keep its centre and its spread of
  // inertia, scaled to the configured mass.
  body_->ResetMassData();
  b2MassData data;
  body_->GetMassData(&data);
  const float mass = mass_ * (BothPositionsFrozen() ? kFrozenMassFactor : 1.0f);
  if (data.mass > 0) {
    data.I *= mass / data.mass;
  } else {
    data.I = 0;
    data.center.SetZero();
  }
  data.mass = mass;
  body_->SetMassData(&data);
}

void Rigidbody2D::SetMass(float mass) {
  if (!(mass > 0) || !std::isfinite(mass)) {
    Log::Error("body of \"{}\": mass {} must be positive; keeping {}", Owner().Name(), mass, mass_);
    return;
  }
  mass_ = mass;
  ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (!std::isfinite(scale)) {
    Log::Error("body of \"{}\": gravity scale {} is not finite", Owner().Name(), scale);
    return;
  }
  gravityScale_ = scale;
  ApplyConstraints();
}

void Rigidbody2D::SetLinearDrag(float drag) {
  if (!(drag >= 0) || !std::isfinite(drag)) {
    Log::Error("body of \"{}\": linear drag {} must be 0 or more", Owner().Name(), drag);
    return;
  }
  linearDrag_ = drag;
  if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  if (!(drag >= 0) || !std::isfinite(drag)) {
    Log::Error("body of \"{}\": angular drag {} must be 0 or more", Owner().Name(), drag);
    return;
  }
  angularDrag_ = drag;
  if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetConstraints(Constraints constraints) {
  constraints_ = constraints & Constraints::FreezeAll;
  ApplyConstraints();
}

void Rigidbody2D::SetBullet(bool bullet) {
  bullet_ = bullet;
  if (body_) body_->SetBullet(bullet);
}

// Motion.

Vec2 Rigidbody2D::Velocity() const {
  if (!body_) return {};
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y)) {
    Log::Error("body of \"{}\": velocity is not finite", Owner().Name());
    return;
  }
  const Vec2 v = Frozen(velocity);
  EnsureBody()->SetLinearVelocity({v.x, v.y});
  velocityBeforeMove_ = v;  // a pending MovePosition ends at this velocity instead
}

float Rigidbody2D::AngularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRadToDeg : 0; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) {
    Log::Error("body of \"{}\": angular velocity is not finite", Owner().Name());
    return;
  }
  // Box2D still turns a fixed-rotation body by its angular velocity: keep that at zero.
  if (SimulatesConstraints() && HasConstraints(constraints_, Constraints::FreezeRotation)) return;
  EnsureBody()->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
  if (type_ != BodyType::Dynamic || !std::isfinite(impulse.x) || !std::isfinite(impulse.y)) return;
  b2Body* body = EnsureBody();
  body->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
  StopFrozenAxes();
}

void Rigidbody2D::AddForce(Vec2 force) {
  if (type_ != BodyType::Dynamic || !std::isfinite(force.x) || !std::isfinite(force.y)) return;
  EnsureBody()->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::MovePosition(Vec2 position) {
  if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
    Log::Error("body of \"{}\": MovePosition target is not finite", Owner().Name());
    return;
  }
  if (!moving_) velocityBeforeMove_ = Velocity();
  moving_ = true;
  moveTarget_ = position;
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsEnabled() && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

Vec2 Rigidbody2D::Position() const {
  if (!body_) return GetTransform().Position().xy();
  return {body_->GetPosition().x, body_->GetPosition().y};
}

float Rigidbody2D::Rotation() const {
  return body_ ? body_->GetAngle() * kRadToDeg : GetTransform().Rotation().AngleZ();
}

// Shapes.

void Rigidbody2D::Attach(Collider2D& collider) {
  colliders_.push_back(&collider);
  ApplyMass();
}

void Rigidbody2D::Detach(Collider2D& collider) {
  std::erase(colliders_, &collider);
  ApplyMass();
}

// Life.

void Rigidbody2D::OnEnabled() {
  EnsureBody();
  // Shapes kept while the whole object was out of play stay off if their collider is no longer
  // taking part; it rebuilds them when it is enabled again.
  for (size_t i = colliders_.size(); i-- > 0;)
    if (!colliders_[i]->IsActiveAndEnabled()) colliders_[i]->Unbuild();
  seenVersion_ = GetTransform().Version() - 1;  // enter play where the object stands now
  SyncBeforeStep(0);
  world_->Unpark(slot_);
  body_->SetEnabled(true);
  body_->SetAwake(true);  // it enters play as Box2D's new bodies do
  world_->StillShapesChanged();
  world_->AddBody(*this);
}

void Rigidbody2D::OnDisabled() {
  if (!body_) return;
  world_->RemoveBody(*this);
  world_->WakeAround(*body_);  // what rested on it falls
  moving_ = false;
  // A pooled body comes back at rest.
  body_->SetLinearVelocity({0, 0});
  body_->SetAngularVelocity(0);
  body_->SetAwake(false);  // nor does it count among the awake bodies while it waits
  body_->SetEnabled(false);
  world_->StillShapesChanged();
  world_->Park(slot_);
}

void Rigidbody2D::OnDestroyed() { ReleaseBody(); }

// Stepping.

void Rigidbody2D::SyncBeforeStep(float seconds) {
  const Transform& t = GetTransform();
  const uint32_t version = t.Version();
  if (version != seenVersion_) {
    seenVersion_ = version;
    const Vec3 p = t.Position();
    const float angle = t.Rotation().AngleZ() * kDegToRad;
    if (!SamePose(body_->GetPosition(), body_->GetAngle(), {p.x, p.y}, angle)) Teleport({p.x, p.y}, angle);
    syncedPosition_ = {p.x, p.y};
    syncedAngle_ = angle;
  }
  if (moving_ && seconds > 0) {
    const b2Vec2 at = body_->GetPosition();
    const b2Vec2 travel(moveTarget_.x - at.x, moveTarget_.y - at.y);
    // Box2D caps a step's travel; farther than that (or for a static body) it is a teleport.
    if (type_ == BodyType::Static || travel.Length() > 0.99f * b2_maxTranslation) {
      Teleport({moveTarget_.x, moveTarget_.y}, body_->GetAngle());
      moving_ = false;
    } else {
      body_->SetLinearVelocity({travel.x / seconds, travel.y / seconds});
    }
  }
  if (HoldsAnAxis()) {
    frozenPosition_ = {body_->GetPosition().x, body_->GetPosition().y};
    StopFrozenAxes();
  }
}

void Rigidbody2D::Teleport(Vec2 position, float angle) {
  body_->SetTransform({position.x, position.y}, angle);
  world_->StillShapesChanged();
  body_->SetAwake(true);
  world_->WakeAround(*body_);
}

void Rigidbody2D::SyncAfterStep() {
  if (moving_) {
    moving_ = false;
    body_->SetLinearVelocity({velocityBeforeMove_.x, velocityBeforeMove_.y});
  }
  if (HoldsAnAxis()) RestoreFrozenAxes();
  if (body_->GetType() == b2_staticBody) return;
  const b2Vec2 p = body_->GetPosition();
  const float angle = body_->GetAngle();
  if (SamePose(p, angle, syncedPosition_, syncedAngle_)) return;  // asleep or held: no write

  Transform& t = GetTransform();
  const uint32_t before = t.Version();
  if (p.x != syncedPosition_.x || p.y != syncedPosition_.y) t.SetPosition({p.x, p.y, t.Position().z});
  if (angle != syncedAngle_) t.SetRotation(Quat::FromAngleZ(angle * kRadToDeg));
  syncedPosition_ = {p.x, p.y};
  syncedAngle_ = angle;
  const uint32_t delta = t.Version() - before;
  if (seenVersion_ == before) seenVersion_ += delta;  // our own write is not a move by code
  // The shapes riding on this body moved with it; spare them a check of their placement.
  for (Collider2D* collider : colliders_)
    if (collider->seenVersion_ + delta == collider->GetTransform().Version()) collider->seenVersion_ += delta;
}

}  // namespace upshot

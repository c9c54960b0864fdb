#pragma once
// The floor under a frame of play: the game's Box2D world copied into a bare b2World (the same
// bodies, shapes, poses, velocities, masses and sleep states, and the game's contact filter,
// without the game's listener, triggers or syncing) and stepped as the game stepped it. What the
// game's frame costs beyond this is the game's own work around the solver. The shapes of the
// game's colliders without a body sit on one static body in world coordinates, and are copied
// so; those switched off (out of the broad phase, waiting in a pool) are left out.

#include "platform/physics/physics_world.h"

#include <box2d/box2d.h>

#include <chrono>
#include <vector>

namespace upshot::bench {

/// Copies every body Box2D lists in `from` into a fresh world. The copy's fixtures keep the
/// game's user data, so the game's filter sees them as the game's: step the copy only while the
/// game's objects are alive.
inline void CopyWorld(const b2World& from, b2World& to) {
  to.SetGravity(from.GetGravity());
  to.SetContactFilter(from.GetContactManager().m_contactFilter);
  to.SetAllowSleeping(from.GetAllowSleeping());
  to.SetContinuousPhysics(from.GetContinuousPhysics());
  to.SetSubStepping(from.GetSubStepping());
  to.SetWarmStarting(from.GetWarmStarting());
  // Box2D lists the newest body first and puts a new one first: copied oldest first, the copy
  // keeps the game's order, and with it the order contacts are found and solved in.
  std::vector<const b2Body*> bodies;
  for (const b2Body* b = from.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
  for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
    const b2Body& b = **it;
    b2BodyDef def;
    def.type = b.GetType();
    def.position = b.GetPosition();
    def.angle = b.GetAngle();
    def.linearVelocity = b.GetLinearVelocity();
    def.angularVelocity = b.GetAngularVelocity();
    def.linearDamping = b.GetLinearDamping();
    def.angularDamping = b.GetAngularDamping();
    def.allowSleep = b.IsSleepingAllowed();
    def.awake = b.IsAwake();
    def.fixedRotation = b.IsFixedRotation();
    def.bullet = b.IsBullet();
    def.enabled = b.IsEnabled();
    def.gravityScale = b.GetGravityScale();
    def.userData = const_cast<b2Body&>(b).GetUserData();  // 2.4 has no const getter
    b2Body* copy = to.CreateBody(&def);
    std::vector<const b2Fixture*> fixtures;
    for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext())
      if (!b.IsEnabled() || PhysicsWorld::InBroadPhase(*f)) fixtures.push_back(f);
    for (auto fit = fixtures.rbegin(); fit != fixtures.rend(); ++fit) {
      const b2Fixture& f = **fit;
      b2FixtureDef fd;
      fd.shape = f.GetShape();
      fd.userData = const_cast<b2Fixture&>(f).GetUserData();
      fd.friction = f.GetFriction();
      fd.restitution = f.GetRestitution();
      fd.restitutionThreshold = f.GetRestitutionThreshold();
      fd.density = f.GetDensity();
      fd.isSensor = f.IsSensor();
      fd.filter = f.GetFilterData();
      copy->CreateFixture(&fd);
    }
    if (def.type == b2_dynamicBody) {
      b2MassData mass;
      b.GetMassData(&mass);
      copy->SetMassData(&mass);
    }
    copy->SetAwake(def.awake);  // a fixture or mass change wakes a body
  }
}

/// Microseconds a bare copy of `from` takes to make `steps` (each a step's length in seconds),
/// with the game's iteration counts.
inline double FloorMicroseconds(const b2World& from, const std::vector<float>& steps, int velocityIterations,
                                int positionIterations) {
  b2World bare(from.GetGravity());
  CopyWorld(from, bare);
  const auto start = std::chrono::steady_clock::now();
  for (float seconds : steps) bare.Step(seconds, velocityIterations, positionIterations);
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace upshot::bench

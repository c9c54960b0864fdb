/*
 * Forwards plain calls to PhysicsWorld; the caller owns what Make returns until Free.
 */
#include "platform/core/engine_physics.h"

#include "platform/physics/physics_world.h"

namespace upshot::EnginePhysics {

PhysicsWorld* Make(Engine& engine) { return new PhysicsWorld(engine); }

// Zero, negative or non-finite seconds do nothing.
void Step(PhysicsWorld& world, float seconds) { world.Step(seconds); }

void Free(PhysicsWorld* world) { delete world; }

}  // namespace upshot::EnginePhysics

#pragma once
// How the engine makes, steps and frees its physics world without including it: the world lies
// above the engine (its bodies and colliders are components), so the engine holds it by these
// few calls, implemented beside the world (physics/engine_physics.cpp).

namespace upshot {

class Engine;
class PhysicsWorld;

namespace EnginePhysics {

/// A new world for `engine`; owned by the caller, freed with Free.
PhysicsWorld* Make(Engine& engine);
/// One physics step of `seconds` of game time, its contact and trigger hooks included.
void Step(PhysicsWorld& world, float seconds);
void Free(PhysicsWorld* world);

}  // namespace EnginePhysics

/// Frees an engine's physics world through EnginePhysics::Free.
struct PhysicsWorldDeleter {
  void operator()(PhysicsWorld* world) const { EnginePhysics::Free(world); }
};

}  // namespace upshot

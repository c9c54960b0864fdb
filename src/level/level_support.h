#pragma once
// Small shared steps of the level's blocks and hazards: who touched them, the effects they
// spawn, and the calls they make into the run, the HUD and the audio. Kept in one place so that
// every block reaches those parts the same guarded way.

#include "platform/common/math.h"

namespace upshot {

class Player;
class SceneObject;
struct Collision;
struct Template;

namespace LevelSupport {

/// Whether `object` is the character's bullet or the character.
bool IsBulletOrPlayer(const SceneObject& object);
/// A rotation whose forward axis points along `forward` and whose up axis leans to `up`; when
/// the two are parallel, the shortest turn from world forward.
Quat LookRotation(Vec3 forward, Vec3 up);
/// An effect from its pool at the first contact point, facing along the contact normal.
void SpawnHitEffect(const Template* tpl, const Collision& collision);
/// An effect from its pool at `position` (skipped for a template without a pool).
void SpawnAt(const Template* tpl, Vec3 position);
/// A one-shot sound through the scene's audio manager.
void PlaySound(const char* name, float volume);
/// One bullet back on the HUD (skipped when no HUD is reachable).
void GiveBulletBack();
/// Every bullet back on the HUD (skipped when no HUD is reachable).
void RefillBullets();
/// One health point back on the HUD (skipped when no HUD is reachable).
void GiveHealthBack();
/// The scene's character, or nullptr.
Player* ScenePlayer();

}  // namespace LevelSupport
}  // namespace upshot

/*
 * Gives blocks and hazards their contact test, pooled effects, sounds and run rewards as stateless
 * calls. Each manager, run and template is looked up or tested on every call, so a scene lacking
 * one skips that step instead of crashing. A hit effect takes its facing from LookRotation before
 * the pool hands it out.
 */
#include "level/level_support.h"

#include "foundation/pool_manager.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "run/game_manager.h"
#include "run/player.h"
#include "services/back_manager.h"

namespace upshot::LevelSupport {

bool IsBulletOrPlayer(const SceneObject& object) {
  return object.CompareTag("Bullet") || object.CompareTag("Player");
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = forward.Normalized();
  if (f == Vec3{}) return Quat::Identity();
  Vec3 r = Vec3::Cross(up, f);
  // A contact normal pointing straight up or down is parallel to Vec3::Up(), so the cross product
  // vanishes and cannot be normalised into a right axis.
  if (r.Length() < 1e-6f) return Quat::FromTo(Vec3::Forward(), f);
  r = r.Normalized();
  const Vec3 u = Vec3::Cross(f, r);
  // The rotation whose matrix has the columns r, u, f.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  Quat q;
  const float trace = m00 + m11 + m22;
  // Each branch divides by four times a quaternion component that is well away from zero. A half
  // turn about y has trace -1, so dividing by w would fail; the m11 branch gets s = 4 and q = (0,
  // 1, 0, 0).
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q;
}

void SpawnHitEffect(const Template* tpl, const Collision& collision) {
  if (!tpl) return;
  const Vec3 point{collision.point.x, collision.point.y, 0};
  const Vec3 normal{collision.normal.x, collision.normal.y, 0};
  PoolManager::GetPreparedObject(tpl, point, LookRotation(normal, Vec3::Up()));
}

void SpawnAt(const Template* tpl, Vec3 position) {
  if (tpl) PoolManager::GetPreparedObject(tpl, position);
}

void PlaySound(const char* name, float volume) {
  if (BackManager* audio = BackManager::Instance()) audio->PlaySound(name, volume);
}

void GiveBulletBack() {
  // False returns a single bullet; RefillBullets passes true for all.
  if (RunState* run = GameManager::SceneRun()) run->GiveBullet(false);
}

void RefillBullets() {
  if (RunState* run = GameManager::SceneRun()) run->GiveBullet(true);
}

void GiveHealthBack() {
  if (RunState* run = GameManager::SceneRun()) run->Heal(false);
}

Player* ScenePlayer() {
  GameManager* game = GameManager::Instance();
  return game ? game->player.Get() : nullptr;
}

}  // namespace upshot::LevelSupport

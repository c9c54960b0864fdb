/*
 * Routes a spawn request from a template to the pool that holds its copies. OnCreated fills the
 * static map with pointers to the elements of the four vectors and has each pool build its copies.
 * The static getters work from that map alone, through Find and on to Pool::PreparedObject, so a
 * miss ends in an error line and nullptr.
 */
#include "foundation/pool_manager.h"

#include "platform/common/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

#include <string>

namespace upshot {

void PoolManager::OnCreated() {
  // The map is static and try_emplace keeps what it finds, so entries left by an earlier manager
  // would win over this one's pools.
  poolDictionary = {};
  _dictionaryOwner = this;
  // The order of these calls settles duplicates: a template listed in both playerProjectilePools
  // and otherPools resolves to the former.
  Initialize(playerProjectilePools, "playerProjectilePools");
  Initialize(VFXPools, "VFXPools");
  Initialize(obstaclePools, "obstaclePools");
  Initialize(otherPools, "otherPools");
}

void PoolManager::OnDestroyed() {
  Singleton<PoolManager>::OnDestroyed();
  // If a newer manager was created first, the map already points into its pools and must stay.
  if (_dictionaryOwner != this) return;
  poolDictionary.clear();
  _dictionaryOwner = nullptr;
}

void PoolManager::Initialize(std::vector<Pool>& pools, const char* group) {
  for (size_t i = 0; i < pools.size(); ++i) {
    Pool& pool = pools[i];
    const Template* tpl = pool.Template();
    if (!tpl) {
      Log::Warn("{}[{}] of {} has no template: that pool stays empty", group, i, Owner().Name());
      continue;
    }
    // A later pool of the same template is still built, but the lookup keeps the first.
    poolDictionary.try_emplace(tpl, &pool);
    SceneObject& holder = Owner().GetScene().CreateObject("Pool: " + tpl->name, &Owner());
    pool.Initialize(holder);
  }
}

Pool* PoolManager::Find(const Template* tpl) {
  auto it = poolDictionary.find(tpl);
  if (it != poolDictionary.end()) return it->second;
  // A null template ends here too, with an empty name, since Initialize never enters one.
  Log::Error("No pool holds the template {}", tpl ? tpl->name : std::string());
  return nullptr;
}

SceneObject* PoolManager::GetPreparedObject(const Template* tpl) {
  Pool* pool = Find(tpl);
  return pool ? pool->PreparedObject() : nullptr;
}

SceneObject* PoolManager::GetPreparedObject(const Template* tpl, Vec3 position) {
  Pool* pool = Find(tpl);
  return pool ? pool->PreparedObject(position) : nullptr;
}

SceneObject* PoolManager::GetPreparedObject(const Template* tpl, Vec3 position, Quat rotation) {
  Pool* pool = Find(tpl);
  return pool ? pool->PreparedObject(position, rotation) : nullptr;
}

SceneObject* PoolManager::GetPreparedObject(const Template* tpl, Vec3 position, Quat rotation,
                                            Vec3 localScale) {
  Pool* pool = Find(tpl);
  return pool ? pool->PreparedObject(position, rotation, localScale) : nullptr;
}

void PoolManager::Reserve(const Template* tpl, int count) {
  auto it = poolDictionary.find(tpl);
  if (it != poolDictionary.end()) it->second->Reserve(count);
}

}  // namespace upshot

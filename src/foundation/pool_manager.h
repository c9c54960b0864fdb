#pragma once
// The scene's pools and the one static lookup from a template to its pool. Everything spawned
// during a run is asked for here by its template and released by deactivating it.

#include "foundation/pool.h"
#include "foundation/singleton.h"
#include "platform/common/math.h"

#include <unordered_map>
#include <vector>

namespace upshot {

class SceneObject;
struct Template;

class PoolManager : public Singleton<PoolManager> {
 public:
  // Scene configuration, grouped only for the scene's own order; all four share one lookup.
  // Fill them before the manager is created: the lookup points into them from then on.
  std::vector<Pool> playerProjectilePools;  ///< bullets
  std::vector<Pool> VFXPools;               ///< effects
  std::vector<Pool> obstaclePools;          ///< blocks and hazards
  std::vector<Pool> otherPools;             ///< everything else

  /// Template to pool, over every pool of the live manager; the first pool of a template wins.
  /// Rebuilt when a manager is created, emptied when that manager is destroyed.
  static inline std::unordered_map<const Template*, Pool*> poolDictionary;

  /// Builds the lookup and every pool, each under a holder "Pool: <template name>" below this
  /// object.
  void OnCreated() override;
  /// Empties the lookup if it is this manager's, so that nothing reaches freed pools.
  void OnDestroyed() override;

  /// An active copy of `tpl` from its pool, left where the copy stood; nullptr (and an error
  /// line naming the template) when no pool holds it. Transient: use it at once.
  static SceneObject* GetPreparedObject(const Template* tpl);
  /// As above, placed at this world position.
  static SceneObject* GetPreparedObject(const Template* tpl, Vec3 position);
  /// As above, placed at this world position and rotation.
  static SceneObject* GetPreparedObject(const Template* tpl, Vec3 position, Quat rotation);
  /// As above, placed at this world position and rotation, with this local scale.
  static SceneObject* GetPreparedObject(const Template* tpl, Vec3 position, Quat rotation, Vec3 localScale);
  /// Grows the pool of `tpl` to at least `count` copies (Pool::Reserve); nothing, and no error
  /// line, when no pool holds it: the spawn that wants it says so.
  static void Reserve(const Template* tpl, int count);

 private:
  void Initialize(std::vector<Pool>& pools, const char* group);
  /// The pool of `tpl`, or nullptr after logging that none holds it.
  static Pool* Find(const Template* tpl);

  /// The manager whose pools the lookup points into (compared, never followed).
  static inline const PoolManager* _dictionaryOwner = nullptr;
};

}  // namespace upshot

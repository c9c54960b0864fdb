// A level's pools are grown while the scene loads to what its whole layout asks for, so that
// laying out its rows in play makes no copy (a copy made in play is a heap allocation and a new
// physics body in the middle of a frame).

#include "foundation/pool_manager.h"
#include "level/obstacle_manager.h"
#include "platform/core/engine.h"
#include "scenes/scene_game.h"

#include <gtest/gtest.h>

#include <vector>

namespace upshot {
namespace {

/// Every pool's size, in the manager's order.
std::vector<size_t> PoolSizes(const PoolManager& pools) {
  std::vector<size_t> sizes;
  for (const std::vector<Pool>* group :
       {&pools.playerProjectilePools, &pools.VFXPools, &pools.obstaclePools, &pools.otherPools})
    for (const Pool& pool : *group) sizes.push_back(pool.RunTimeSize());
  return sizes;
}

TEST(PoolSizing, TheWholeLevelLaysOutFromThePoolsItsLoadMade) {
  // An early level, the first with bats, a decade's mix, the last ordinary levels before and
  // after the cap's growth; each loaded twice, as the next attempt loads it again.
  for (const int level : {1, 8, 29, 58, 99, 499}) {
    SCOPED_TRACE(level);
    Game game;
    game.store.SetInt("MapLevel", level);
    for (int load = 0; load < 2; ++load) {
      SCOPED_TRACE(load);
      game.engine.LoadScene("Main");
      game.Frames(2);  // the first frame lays out the level's start
      auto* rows = game.engine.FindComponent<ObstacleManager>();
      auto* pools = game.engine.FindComponent<PoolManager>();
      ASSERT_TRUE(rows && pools);
      const std::vector<size_t> loaded = PoolSizes(*pools);
      while (rows->waveCount > 0) rows->SpawnObstacle();
      EXPECT_EQ(PoolSizes(*pools), loaded) << "a pool grew while the rows were laid out";
      size_t spawned = 0;
      for (const Ref<SceneObject>& o : rows->tempList) spawned += o && o->ActiveSelf();
      EXPECT_EQ(spawned, rows->tempList.size()) << "every row's object came from its pool";
    }
  }
}

}  // namespace
}  // namespace upshot

// What the real scene's rows draw level by level: the early levels' leaning draws reach the
// generator, and the level after one draws every kind alike again.

#include "level/obstacle_manager.h"
#include "level/spring.h"
#include "platform/core/scene_object.h"

#include <string>

#include "support/main_scene_rig.h"

namespace upshot {
namespace {

class LevelDrawTest : public MainSceneRig {};

// Level 3 draws a third of the springs of its neighbours, which draw the five kinds alike.
TEST_F(LevelDrawTest, LevelThreeDrawsFewerSpringsThanItsNeighbours) {
  LoadMain();
  ObstacleManager& level = *engine.FindComponent<ObstacleManager>();
  struct Case {
    int level;
    double springs;  ///< their expected share of the rows' objects
  };
  for (const Case c : {Case{2, 0.2}, Case{3, 0.08}, Case{4, 0.2}, Case{2, 0.2}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    GameManager::Instance()->run.SetLevel(c.level);
    int objects = 0, springs = 0;
    for (int reload = 0; reload < 40; ++reload) {
      Game().LoadGame();
      while (level.waveCount > 0) level.SpawnObstacle();
      for (const Ref<SceneObject>& o : level.tempList) {
        if (!o || !o->ActiveInHierarchy() || o->Name() == "Gold") continue;
        ++objects;
        if (o->GetComponent<Spring>()) ++springs;
      }
    }
    ASSERT_GT(objects, 500);
    EXPECT_NEAR(static_cast<double>(springs) / objects, c.springs, 0.04) << springs << " of " << objects;
  }
}

}  // namespace
}  // namespace upshot

#include "screens/map_level_list.h"

#include "run/game_manager.h"
#include "screens/level_news.h"
#include "screens/map_level.h"

namespace upshot {

void MapLevelList::InitMapList() {
  // The first node is the level just passed, the second the current one.
  const int first = GameManager::Level() - 1;
  for (size_t i = 0; i < mapLevelList.size(); ++i)
    if (MapLevel* node = mapLevelList[i].Get()) node->MapLevelInfo(first + static_cast<int>(i));
  if (LevelNews* word = news.Get()) word->Show(GameManager::Level());
  if (SceneObject* all = allList.Get()) all->SetActive(true);
}

void MapLevelList::HideList() {
  if (SceneObject* all = allList.Get()) all->SetActive(false);
}

}  // namespace upshot

#pragma once
// The strip of level nodes around the current level. MapLevel nodes read BgList through
// MapLevelList::Instance(), so the component must sit on an object that is active while the HUD
// is (allList, the strip itself, may be hidden).

#include "foundation/singleton.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"

#include <vector>

namespace upshot {

class LevelNews;
class MapLevel;

class MapLevelList : public Singleton<MapLevelList> {
 public:
  std::vector<Ref<MapLevel>> mapLevelList;  ///< the nodes, left to right
  /// 0 a passed level, 1 the current one, 2 one ahead, 3 a boss level.
  std::vector<Sprite> BgList;
  Ref<SceneObject> allList;  ///< holds the whole strip
  Ref<LevelNews> news;       ///< what the current level brings first, under its node

  /// Node i stands for level mapLevel − 1 + i, the news is the current level's; then the
  /// strip shows.
  void InitMapList();
  void HideList();
};

}  // namespace upshot

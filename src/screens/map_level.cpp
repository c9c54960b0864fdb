/*
 * Draws a node as a boss without a number, or as a numbered level whose background depends on the
 * current level.
 */
#include "screens/map_level.h"

#include "platform/ui/ui_image.h"
#include "platform/ui/ui_label.h"
#include "run/game_manager.h"
#include "screens/map_level_list.h"

#include <string>

namespace upshot {

namespace {

// These index MapLevelList::BgList, so the two orders must change together.
enum BgIndex : size_t { kPassed = 0, kCurrent = 1, kAhead = 2, kBoss = 3 };

}  // namespace

void MapLevel::MapLevelInfo(int level) {
  MapLevelList* list = MapLevelList::Instance();
  auto setBg = [&](size_t index) {
    if (UiImage* bg = BG.Get(); bg && list && index < list->BgList.size()) bg->sprite = list->BgList[index];
  };
  UiLabel* text = mapLevelText.Get();
  if (RunState::IsBossLevel(level)) {
    setBg(kBoss);
    if (text) text->Owner().SetActive(false);
    return;
  }
  const int current = GameManager::Level();
  // With level 12 current, 11 is passed and 13 ahead.
  setBg(level < current ? kPassed : level == current ? kCurrent : kAhead);
  if (text) {
    text->SetText(std::to_string(level));
    // The strip refills the same nodes, so a number hidden for a boss must come back.
    text->Owner().SetActive(true);
  }
}

}  // namespace upshot

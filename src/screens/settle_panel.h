#pragma once
// The common base of the two settlements. A settlement opens, the player takes one way on, and
// from then on a second press of any of its buttons, or an advert's reward arriving late, does
// nothing: no second credit, no second scene load.

#include "foundation/base_panel.h"
#include "foundation/singleton.h"
#include "level/boss.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui_image.h"
#include "run/game_manager.h"

#include <algorithm>
#include <vector>

namespace upshot {

template <class T>
class SettlePanel : public Singleton<T, BasePanel> {
 public:
  // Configured in the scene.
  Ref<UiImage> bossLook;             ///< the boss fought, on the boss level's picture
  std::vector<Sprite> bossLookList;  ///< its look by tier (Boss::Tier)

  /// While true the panel takes its buttons and its advert's reward.
  bool IsOpen() const override { return isOpen_; }

 protected:
  /// The panel takes presses from now on.
  void Open() { isOpen_ = true; }
  /// The one way on: true the first time after Open, false ever after.
  bool Leave() {
    if (!isOpen_) return false;
    isOpen_ = false;
    return true;
  }
  bool InBossScene() const { return GameManager::InBossScene(); }
  /// The boss picture shows the boss of `level`, the one just fought, and not another tier's.
  void ShowBossLook(int level) {
    UiImage* look = bossLook.Get();
    if (!look || bossLookList.empty()) return;
    const int last = static_cast<int>(bossLookList.size()) - 1;
    look->sprite = bossLookList[static_cast<size_t>(std::clamp(Boss::Tier(level), 0, last))];
  }

 private:
  bool isOpen_ = false;
};

}  // namespace upshot

#pragma once
// The common base of the two settlements. A settlement opens, the player takes one way on, and
// from then on a second press of any of its buttons, or an advert's reward arriving late, does
// nothing: no second credit, no second scene load.

#include "foundation/singleton.h"
#include "run/game_manager.h"

namespace upshot {

template <class T>
class SettlePanel : public Singleton<T> {
 public:
  /// While true the panel takes its buttons and its advert's reward.
  bool IsOpen() const { return isOpen_; }

 protected:
  /// The panel takes presses from now on.
  void Open() { isOpen_ = true; }
  /// The one way on: true the first time after Open, false ever after.
  bool Leave() {
    if (!isOpen_) return false;
    isOpen_ = false;
    return true;
  }
  bool InBossScene() const { return GameManager::IsBossScene(this->SceneName()); }

 private:
  bool isOpen_ = false;
};

}  // namespace upshot

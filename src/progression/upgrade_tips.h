#pragma once
// The badge of the start screen's upgrades button: shown while some upgrade below its top level
// costs no more than the coins held.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace upshot {

class Upgrade;

class UpgradeTips : public Component {
 public:
  // Configured in the scene.
  Ref<SceneObject> tips;               ///< the badge
  std::vector<Ref<Upgrade>> upgradeList;

  /// Refreshes every entry and shows the badge when one is affordable.
  void IsShowTips();
  void HideTips();
  void ShowTips();
};

}  // namespace upshot

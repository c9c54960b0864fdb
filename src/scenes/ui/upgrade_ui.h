#pragma once
// The upgrades' builder: the panel the start screen opens in place, one entry per upgrade.

#include <vector>

namespace upshot {

class SceneObject;
class Upgrade;
struct UiTheme;

struct UpgradeParts {
  SceneObject& panel;            ///< the panel, hidden; the start screen shows and hides it
  std::vector<Upgrade*> entries;
  SceneObject& close;            ///< its close button, for the start screen to bind
};

/// Builds the upgrades panel, hidden, under `parent` (the start screen) with the upgrades of
/// progression_tuning.
UpgradeParts BuildUpgrades(SceneObject& parent, const UiTheme& theme);

}  // namespace upshot

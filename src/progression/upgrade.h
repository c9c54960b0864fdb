#pragma once
// One permanent upgrade bought with coins on the start screen. Its level is stored under its key
// ("Jump", "Bullet", "Health"; the scene names the entry's object after it too); the level
// starts at 1 and the next step costs level x upgradePrice.

#include "foundation/game_types.h"
#include "foundation/store_keys.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"

#include <string>

namespace upshot {

class UiButton;
class UiLabel;

class Upgrade : public Component {
 public:
  // Configured in the scene.
  IntKey key{"", 1};  ///< where the level is stored
  Ref<UiLabel> levelText;
  Ref<UiLabel> priceText;  ///< the next step's price, or "Max" (upgrade.max)
  Ref<SceneObject> tips;   ///< the entry's own hint, hidden at the top level
  Ref<UiButton> upgradeBtn;
  int maxLevel = 1;
  int upgradePrice = 0;
  /// The button's look at the top level (unset: unchanged).
  Sprite maxLook;

  int level = 1;
  int price = 0;  ///< level x upgradePrice

  /// Refreshes the entry whenever it is shown.
  void OnEnabled() override { Init(); }
  /// Reads the level and refreshes the texts.
  void Init();
  /// Buys the next step, or offers coins for an advert when the price is out of reach.
  void UpgradeLevel();
  bool IsMaxLevel() const { return level >= maxLevel; }

 private:
  /// What a run reads from the level, applied at once, so the next run has it.
  void ApplyToRun() const;
};

}  // namespace upshot

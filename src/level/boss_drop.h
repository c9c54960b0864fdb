#pragma once
// An item the boss drops each time it recovers: a heart, a bullet crate or a coin bag. It lands
// somewhere in the arena and is picked up by the character's touch or a shot.

#include "platform/core/component.h"

namespace upshot {

struct Template;

class BossDrop final : public Component {
 public:
  enum class Kind { Health, Bullets, Coins };

  BossDrop();

  // Configured in the scene.
  Kind kind = Kind::Health;
  int coins = 50;                      ///< added to the run's coins by a coin bag
  const Template* blastVFX = nullptr;  ///< shown where the item is picked up

  void OnTriggerBegin(Collider2D& other) override;

 private:
  void Grant();
};

}  // namespace upshot

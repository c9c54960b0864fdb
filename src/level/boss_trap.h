#pragma once
// A trap the angry boss releases: it sinks slowly through the arena, turning, and hurts the
// character on touch. A shot knocks it out and is spent.

#include "platform/core/component.h"

namespace upshot {

struct Template;

class BossTrap final : public Component {
 public:
  BossTrap();

  // Configured in the scene.
  float fallSpeed = 1.2f;              ///< world units per second, downward
  float spinSpeed = 120;               ///< degrees per second about the screen's normal
  float floorY = -4;                   ///< below this world y the trap is gone
  const Template* blastVFX = nullptr;  ///< shown where the trap ends

  /// Sinks and turns while a run is on; a trap that leaves the arena is released.
  void OnFrame() override;
  void OnTriggerBegin(Collider2D& other) override;

 private:
  void Burst();
};

}  // namespace upshot

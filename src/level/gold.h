#pragma once
// A gold block: breaking it scatters coin pickups, and a bullet that breaks it comes back.
// Every bullet or character contact counts toward the day's gold task, broken or not. The
// character's magnet field pulls it along.

#include "platform/core/component.h"

namespace upshot {

struct Template;

class Gold final : public Component {
 public:
  const Template* hitVFX = nullptr;
  const Template* blastVFX = nullptr;
  bool isDestroy = false;
  const Template* coinTemplate = nullptr;  ///< the pickup scattered on breaking
  int rewardCount = 0;                     ///< coins scattered by the last break

  struct Tuning {
    int minReward = 3;  ///< coins per break, inclusive range
    int maxReward = 7;
    float magnetSpeed = 10;  ///< world units per second of game time toward a magnet
  } tuning;

  void OnCollisionBegin(const Collision& collision) override;
  /// Drifts toward an overlapping "Magnet" field.
  void OnTriggerStay(Collider2D& other) override;
};

}  // namespace upshot

#pragma once
// A bat: sleeps until the character comes near, then chases it and hurts it on touch. Only a
// bullet kills it, and that bullet is spent.

#include "platform/core/component.h"

namespace upshot {

struct Template;

class Bat : public Component {
 public:
  float speed = 3;  ///< chasing speed, world units per second (the scene sets it)
  /// Wake-up threshold compared with the squared distance to the character. It grows by
  /// radiusGrowth each time the bat is enabled and is never reset, so a reused bat wakes from
  /// farther away each time.
  float radius = 20;
  bool isFollow = false;  ///< chasing
  const Template* blastVFX = nullptr;

  struct Tuning {
    float radiusGrowth = 1.6666666f;
  } tuning;

  void OnEnabled() override;
  void OnFrame() override;
  void OnTriggerBegin(Collider2D& other) override;
};

}  // namespace upshot

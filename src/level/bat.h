#pragma once
// A bat: sleeps until the character comes near, then chases it and hurts it on touch. Only a
// bullet kills it, and that bullet is spent.

#include "platform/core/component.h"

namespace upshot {

struct Template;

class Bat final : public Component {
 public:
  float speed = 3;  ///< chasing speed, world units per second (the scene sets it)
  /// The share of `speed` it chases at on the current level, set by the level generator with
  /// each spawn: a later decade may bring slower bats without a template of its own.
  float speedScale = 1;
  /// Wake-up threshold compared with the squared distance to the character: the configured
  /// value plus radiusGrowth, the same on every activation, however often the pool reuses it.
  float radius = 20;
  bool isFollow = false;  ///< chasing
  const Template* blastVFX = nullptr;

  struct Tuning {
    float radiusGrowth = 1.6666666f;
  } tuning;

  void OnCreated() override;
  void OnEnabled() override;
  void OnFrame() override;
  void OnTriggerBegin(Collider2D& other) override;

 private:
  float configuredRadius_ = 0;  ///< radius as the scene set it, before any activation
};

}  // namespace upshot

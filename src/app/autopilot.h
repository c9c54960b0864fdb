#pragma once
// The built-in pilot (--autoplay): plays from the start screen using pointer input only, as a
// player would. Tests and the balance checks lean on it.

#include <cstdint>

#include "platform/math.h"

namespace upshot {

class Engine;

class Autopilot {
 public:
  /// Looks at the game and feeds the pointer input for the frame about to run.
  void Feed(Engine& engine);

 private:
  enum class Phase { Idle, Aiming };
  Phase phase_ = Phase::Idle;
  uint64_t phaseFrame_ = 0;  ///< frame the current phase began
  uint64_t lastTap_ = 0;
  Vec2 aimAt_;
};

}  // namespace upshot

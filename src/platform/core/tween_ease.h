#pragma once
// Easing curves of the tween facility: they map the linear progress of a tween onto the eased
// progress that its value follows.

#include <cstdint>

namespace upshot {

enum class Ease : uint8_t {
  Linear,
  OutQuad,
  InBack,
  OutBack,
  OutBounce,
  Default = OutQuad,  ///< what every tween uses unless told otherwise
};

/// The eased progress at linear progress `t` (clamped to 0..1). Back curves leave 0..1 on the
/// way (the overshoot is 1.70158); every curve starts at 0 and ends at 1.
float EaseAt(Ease ease, float t);

}  // namespace upshot

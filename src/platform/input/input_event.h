#pragma once
// One change of input as a backend feeds it: a pointer press, move or release, a key or pad
// button going down or up, a pad axis moving, a pad plugged in or out. A run's inputs are
// recorded as these and played back through Input::Feed.

#include <functional>

#include "platform/common/math.h"

namespace upshot {

struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, PadDown, PadUp, PadAxis, PadAttached, PadDetached };
  Kind kind = Kind::PointerDown;
  Vec2 point;      ///< pointer kinds: screen pixels, origin bottom-left
  int code = 0;    ///< key kinds: a Key; pad button kinds: a PadButton; PadAxis: a PadAxis
  float value = 0; ///< PadAxis: the axis's value
};

/// Told of every event fed, in order, before it takes effect.
using InputListener = std::function<void(const InputEvent&)>;

}  // namespace upshot

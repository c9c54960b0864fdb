#include "platform/core/frame_clock.h"

namespace upshot {

void FrameClock::SetFixedDeltaTime(float seconds) {
  // A step must stay positive, or the physics loop would never catch up.
  fixedDelta_ = seconds > 1e-5f ? seconds : 1e-5f;
}

void FrameClock::BeginFrame(float unscaledDelta) {
  if (unscaledDelta < 0) unscaledDelta = 0;
  ++frame_;
  unscaledDelta_ = unscaledDelta;
  delta_ = unscaledDelta * timeScale_;
  unscaledTime_ += unscaledDelta;
  time_ += delta_;
}

}  // namespace upshot

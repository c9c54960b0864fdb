#pragma once
// The turning wait indicator of an advert button, shown while no rewarded advert is ready.

#include "platform/core/component.h"

namespace upshot {

class FailWait : public Component {
 public:
  static constexpr float kDegreesPerFrame = 2;
  /// Turns by a fixed step a frame: the speed follows the frame rate, not the time scale.
  void OnFrame() override;
};

}  // namespace upshot

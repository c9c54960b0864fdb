#pragma once
// The common face of the panels that other code shows and hides without knowing which panel
// it holds (the start screen, pause and settings).

#include "platform/core/component.h"

namespace upshot {

class BasePanel : public Component {
 public:
  /// Shows the panel; returns at once while its animation runs over the following frames.
  virtual void Active() = 0;
  /// Hides the panel; the object may stay active until its hide animation completes.
  virtual void UnActive() = 0;
};

}  // namespace upshot

#pragma once
// The common face of every panel: the registry holds them by slot, and code on a lower floor
// (the coin manager's offer) shows and hides one without knowing its class.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace upshot {

class BasePanel : public Component {
 public:
  /// Shows the panel; returns at once while its animation runs over the following frames.
  virtual void Active() = 0;
  /// Hides the panel; the object may stay active until its hide animation completes.
  virtual void UnActive() = 0;
  /// Shown and not on its way out: the back key closes the topmost open panel.
  virtual bool IsOpen() const { return Owner().ActiveInHierarchy(); }
};

}  // namespace upshot

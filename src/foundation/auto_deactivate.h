#pragma once
// Ends an object a fixed time of game time after each activation: pooled effects and the like
// release themselves this way.

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace upshot {

class AutoDeactivate : public Component {
 public:
  /// At the end of the lifetime, destroy the object instead of deactivating it. Pooled
  /// templates need it off: a pool expects its copies back, not gone.
  bool destroyObject = false;
  /// Seconds of game time the object stays active; read once, when the component is created.
  float lifetime = 3;

  /// Prepares the wait from the current lifetime.
  void OnCreated() override;
  /// Starts a fresh full wait; deactivating earlier ends it.
  void OnEnabled() override;

 private:
  Routine EndAfterLifetime();

  Wait waitLifetime{3};  ///< prepared once and reused by every activation
};

}  // namespace upshot

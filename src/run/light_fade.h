#pragma once
// Flashes the object's light on each activation and fades it out.

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace upshot {

class Light2D;

class LightFade : public Component {
 public:
  /// The fade's length parameter: the fade lasts fadeDuration² seconds of game time.
  float fadeDuration = 1;
  bool delay = false;      ///< wait delayTime before the flash
  float delayTime = 0;     ///< seconds of game time
  float startIntensity = 30;
  float finalIntensity = 0;
  Light2D* light = nullptr;  ///< own component, taken when created
  Wait waitDelayTime{0};     ///< prepared when created

  void OnCreated() override;
  void OnEnabled() override;

 private:
  Routine Fade();
};

}  // namespace upshot

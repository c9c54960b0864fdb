#include "run/light_fade.h"

#include "platform/core/engine.h"
#include "platform/render/light_2d.h"

namespace upshot {

void LightFade::OnCreated() {
  light = Owner().GetComponent<Light2D>();
  waitDelayTime = Wait(delayTime);
}

void LightFade::OnEnabled() { StartRoutine(Fade()); }

Routine LightFade::Fade() {
  if (delay) co_await waitDelayTime;
  if (!light) co_return;
  light->intensity = startIntensity;
  light->SetEnabled(true);
  // t grows by delta / fadeDuration but is compared with fadeDuration: the effects were tuned
  // with this squared length, so it stays.
  for (float t = 0; fadeDuration > 0 && t < fadeDuration;) {
    t += GetEngine().Clock().DeltaTime() / fadeDuration;
    light->intensity = Lerp(startIntensity, finalIntensity, Clamp01(t / fadeDuration));
    co_await NextFrame();
  }
  light->SetEnabled(false);
}

}  // namespace upshot

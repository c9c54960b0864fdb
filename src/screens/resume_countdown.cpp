/*
 * Begin shows the object and its first number, OnFrame turns the real seconds gathered into the
 * number due, and the end of the count hides the object before game time runs again.
 */
#include "screens/resume_countdown.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_label.h"

#include <string>

namespace upshot {

void ResumeCountdown::Begin() {
  counting_ = true;
  elapsed_ = 0;
  shown_ = 0;
  Owner().SetActive(true);
  Show(tuning.from);
}

void ResumeCountdown::Cancel() {
  counting_ = false;
  shown_ = 0;
  Owner().SetActive(false);
}

void ResumeCountdown::Show(int value) {
  if (value == shown_) return;
  shown_ = value;
  if (UiLabel* label = number.Get()) label->SetText(std::to_string(value));
}

void ResumeCountdown::OnFrame() {
  if (!counting_) return;
  // Real time: the game under the count is frozen at scale 0.
  elapsed_ += GetEngine().Clock().UnscaledDeltaTime();
  const float step = tuning.secondsPerStep > 0 ? tuning.secondsPerStep : 1;
  // With from 3 and one-second steps, 0.4 s gives 3 and 2.1 s gives 1; at 3 s nothing is left.
  const int left = tuning.from - static_cast<int>(elapsed_ / step);
  if (left > 0) {
    Show(left);
    return;
  }
  Cancel();
  GetEngine().Clock().SetTimeScale(1);
}

}  // namespace upshot

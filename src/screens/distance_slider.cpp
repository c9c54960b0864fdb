/*
 * Sets the slider from the character's height in each frame of a run, then takes the text from the
 * slider's own value. The last percentage written is remembered, so the label changes only when
 * the whole number does.
 */
#include "screens/distance_slider.h"

#include "level/obstacle_manager.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_slider.h"
#include "run/game_manager.h"

#include <string>

namespace upshot {

void DistanceSlider::OnFirstFrame() { slider = Owner().GetComponent<UiSlider>(); }

void DistanceSlider::ShowPercent(int percent) {
  UiLabel* label = sliderText.Get();
  if (!label || percent == shownPercent_) return;
  shownPercent_ = percent;
  label->SetText(std::to_string(percent) + "%");
}

void DistanceSlider::ResetSlider() {
  if (slider) slider->SetValue(0);
  // No percentage equals -1, so the 0 that follows is written even if 0 was the last one shown.
  shownPercent_ = -1;
  ShowPercent(0);
}

void DistanceSlider::OnFrame() {
  if (!GameManager::InRun() || !slider) return;
  SceneObject* p = player.Get();
  ObstacleManager* obstacles = ObstacleManager::Instance();
  if (!p || !obstacles || obstacles->totalDistance <= 0) return;
  // At height 45 of 120 the value is 0.375, and the cast cuts 37.5 down to "37%".
  slider->SetValue(p->GetTransform().Position().y / obstacles->totalDistance);
  // The clamped value: the text never passes 100% above the finish line.
  ShowPercent(static_cast<int>(slider->Value() * 100));
}

}  // namespace upshot

/*
 * Keeps a value within its bounds and shows it on the fill image; both setting it and enabling the
 * component end in RefreshFill.
 */
#include "platform/ui/ui_slider.h"

#include "platform/ui/ui_image.h"

#include <algorithm>
#include <cmath>

namespace upshot {

void UiSlider::SetValue(float value) {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(value)) value = lo;
  value_ = std::clamp(value, lo, hi);
  RefreshFill();
}

float UiSlider::Normalized() const {
  const float range = maxValue - minValue;
  if (!(std::fabs(range) > 0)) return 0;
  // Reversed bounds work: from 10 to 0, a value of 7 gives -3 / -10 = 0.3.
  return Clamp01((value_ - minValue) / range);
}

void UiSlider::OnEnabled() { RefreshFill(); }

void UiSlider::RefreshFill() {
  if (UiImage* image = fill.Get()) image->SetFill(Normalized());
}

}  // namespace upshot

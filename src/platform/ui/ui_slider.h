#pragma once
// A UI slider or gauge: a value between its bounds shown as a filled share of its fill image.

#include "platform/core/component.h"

namespace upshot {

class UiImage;

class UiSlider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  /// The image whose fill shows the value (its fill method decides the direction).
  Ref<UiImage> fill;
  /// Whether dragging on it sets the value (gauges are display-only).
  bool interactable = false;

  float Value() const { return value_; }
  /// Sets the value, clamped to the bounds (NaN counts as the lower bound), and updates the
  /// fill's fillAmount to Normalized().
  void SetValue(float value);
  /// The value as a share of the range, 0..1 (0 for an empty range).
  float Normalized() const;

  /// Brings the fill in line with the value, for a fill configured after the value was set.
  void OnEnabled() override;

 private:
  void RefreshFill();

  float value_ = 0;
};

}  // namespace upshot

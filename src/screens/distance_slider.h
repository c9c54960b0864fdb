#pragma once
// The height gauge: the character's height as a share of the level's total height.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace upshot {

class UiLabel;
class UiSlider;

class DistanceSlider : public Component {
 public:
  Ref<SceneObject> player;     ///< the character's object
  Ref<UiLabel> sliderText;     ///< "37%"
  UiSlider* slider = nullptr;  ///< own slider, taken on the first frame

  /// Value 0, text "0%".
  void ResetSlider();
  /// The share shown now, in per cent (0 before anything was shown).
  int Percent() const { return shownPercent_ < 0 ? 0 : shownPercent_; }
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void ShowPercent(int percent);
  int shownPercent_ = -1;
};

}  // namespace upshot

#pragma once
// The loading screen every load of "Main" opens with: the stored settings are applied first,
// the logo grows, a bar fills for two seconds, and then the start screen comes in (with the
// day's sign-in on a new day).

#include "foundation/singleton.h"
#include "platform/core/ref.h"

namespace upshot {

class UIBeginPanel;
class UiLabel;
class UiSlider;

class UILoadingPanel : public Singleton<UILoadingPanel> {
 public:
  // Configured in the scene.
  Ref<SceneObject> logo;
  Ref<UiLabel> progressText;  ///< "{0}%" of the bar
  Ref<UiSlider> slider;       ///< 0..1
  Ref<UIBeginPanel> beginPanel;

  struct Tuning {
    float logoSeconds = 1;  ///< the logo grows from nothing
    float barSeconds = 2;   ///< the bar fills; the start screen comes in when it is full
  } tuning;

  void OnFirstFrame() override;

 private:
  void ShowProgress(float value);
  /// The bar is full: the loading screen goes and the start screen comes in.
  void Finish();
};

}  // namespace upshot

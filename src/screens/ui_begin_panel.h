#pragma once
// The start screen: the play button, the settings button and the coin counter. For now it only
// comes and goes; its slide, the loading panel before it and the ways into the store, sign-in,
// tasks and upgrades join it as those screens are built.

#include "platform/core/ref.h"
#include "screens/base_panel.h"

namespace upshot {

class RectTransform;

class UIBeginPanel : public BasePanel {
 public:
  // Configured in the scene.
  Ref<SceneObject> logo;      ///< the title logo
  Ref<RectTransform> setting; ///< the settings button
  Ref<RectTransform> coin;    ///< the coin counter
  Ref<SceneObject> start;     ///< the play button

  /// Shows the start screen.
  void Active() override;
  /// Hides the start screen (the play event calls this through the registry).
  void UnActive() override;
};

}  // namespace upshot

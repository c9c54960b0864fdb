#pragma once
// The pause panel: freezes the game (time scale 0) under a window that still pops in and out,
// and offers to resume or to open the settings. Resuming runs the game at scale 1.

#include "platform/core/ref.h"
#include "platform/core/tween.h"
#include "screens/base_panel.h"

namespace upshot {

class UISettingPanel;

class UIPausePanel : public BasePanel {
 public:
  // Configured in the scene.
  Ref<SceneObject> win;
  Ref<UISettingPanel> settingPanel;

  /// Freezes the game and pops the window in, on real time.
  void Active() override;
  /// Pops the window out on real time; the game runs again, at scale 1, once it is gone.
  void UnActive() override;
  void OpenSettingPanel();
  bool IsOpen() const override { return isOpen_ && Owner().ActiveInHierarchy(); }

 private:
  bool isOpen_ = false;
  /// A hide still running; showing again cancels it, or its end would resume the game under
  /// the open panel.
  Tween hiding_;
};

}  // namespace upshot

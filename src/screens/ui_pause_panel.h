#pragma once
// The pause panel: freezes the game (time scale 0) under a window that still pops in and out,
// and offers to resume or to open the settings. Resuming counts 3, 2, 1 over the still frozen
// game (when the scene gives a countdown), then runs it at scale 1.

#include "foundation/base_panel.h"
#include "platform/core/ref.h"
#include "platform/core/tween.h"
#include "screens/ui_mrg.h"

namespace upshot {

class ResumeCountdown;
class UISettingPanel;

class UIPausePanel : public BasePanel {
 public:
  static constexpr PanelSlot kSlot = PanelSlot::Pause;
  // Configured in the scene.
  Ref<SceneObject> win;
  Ref<UISettingPanel> settingPanel;
  Ref<ResumeCountdown> countdown;  ///< counts down before play goes on; none resumes at once

  /// Freezes the game and pops the window in, on real time (a countdown under way stops).
  void Active() override;
  /// Pops the window out on real time; once it is gone the countdown runs, and after it the
  /// game goes on at scale 1.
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

/*
 * Holds the game still behind the pause window and gives it back through a countdown. UnActive
 * closes the window with time still stopped, and its callback begins the countdown, or sets the
 * time scale to 1 when there is none.
 */
#include "screens/ui_pause_panel.h"

#include "foundation/prefs.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "screens/panel_window.h"
#include "screens/resume_countdown.h"
#include "screens/ui_setting_panel.h"

namespace upshot {

void UIPausePanel::Active() {
  isOpen_ = true;
  Prefs::QuietMoment();
  // A hide still running would otherwise finish under the reopened window and start the countdown.
  hiding_.Kill();
  if (ResumeCountdown* count = countdown.Get()) count->Cancel();
  PanelWindow::Show(Owner(), win.Get(), WindowStyle::Pause());
}

void UIPausePanel::UnActive() {
  isOpen_ = false;
  // The game stays frozen when the window has gone: the countdown lets it go.
  WindowStyle style = WindowStyle::Pause();
  style.pausesGame = false;
  Ref<UIPausePanel> self = this;
  hiding_ = PanelWindow::Hide(Owner(), win.Get(), style, [self] {
    UIPausePanel* panel = self.Get();
    if (!panel) return;
    if (ResumeCountdown* count = panel->countdown.Get())
      count->Begin();
    else
      panel->GetEngine().Clock().SetTimeScale(1);
  });
}

void UIPausePanel::OpenSettingPanel() {
  if (UISettingPanel* settings = settingPanel.Get()) settings->Active();
}

}  // namespace upshot

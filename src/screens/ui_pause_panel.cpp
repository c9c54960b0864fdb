/*
 * Hands the pause window's opening and closing to PanelWindow; the open flag flips as soon as
 * either begins, so a closing panel already counts as closed.
 */
#include "screens/ui_pause_panel.h"

#include "screens/panel_window.h"
#include "screens/ui_setting_panel.h"

namespace upshot {

void UIPausePanel::Active() {
  isOpen_ = true;
  hiding_.Kill();
  PanelWindow::Show(Owner(), win.Get(), WindowStyle::Pause());
}

void UIPausePanel::UnActive() {
  isOpen_ = false;
  hiding_ = PanelWindow::Hide(Owner(), win.Get(), WindowStyle::Pause());
}

void UIPausePanel::OpenSettingPanel() {
  if (UISettingPanel* settings = settingPanel.Get()) settings->Active();
}

}  // namespace upshot

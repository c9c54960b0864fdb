#include "screens/ui_app_events.h"

#include "foundation/base_panel.h"
#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_focus.h"
#include "run/game_manager.h"
#include "screens/ui_pause_panel.h"

namespace upshot {

void UIAppEvents::OnFrame() {
  const Input& input = GetEngine().GetInput();
  if (input.WindowMinimized() != musicHeld_) {
    musicHeld_ = input.WindowMinimized();
    if (AudioDevice* audio = GetEngine().GetServices().audio) audio->SetMusicPaused(musicHeld_);
  }
  if (input.WindowWasLeft() && GameManager::InRun()) PauseRun();
  if (input.KeyPressed(InputKey::Back)) Back();
  // A gamepad's start button pauses a run, and closes the topmost panel as back does after.
  if (input.GetControls().PausePressed()) {
    UIPausePanel* pause = pausePanel.Get();
    if (pause && pause->IsOpen())
      Back();
    else if (GameManager::InRun())
      PauseRun();
  }
}

void UIAppEvents::Back() {
  for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
    if (BasePanel* panel = it->Get(); panel && panel->IsOpen()) {
      panel->UnActive();
      return;
    }
  }
  // Any other panel (the store, the coin offer, the sign-in, the tasks, the upgrades) is left
  // as its close button leaves it, the topmost first: a covered one is not reachable.
  if (UiButton* close = UiFocus::ReachableBack(GetEngine())) {
    close->Click();
    return;
  }
  if (GameManager::InRun()) PauseRun();
}

void UIAppEvents::PauseRun() {
  if (UIPausePanel* pause = pausePanel.Get(); pause && !pause->IsOpen()) pause->Active();
}

}  // namespace upshot

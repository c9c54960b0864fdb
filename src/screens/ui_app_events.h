#pragma once
// What the device asks of the panels: the back key (Esc on a keyboard) pauses a run and
// otherwise closes the topmost open panel; a window that the player leaves (focus lost,
// minimized, the phone's home key) pauses a run, so that it never goes on unseen; and the
// music holds while the window is minimized.

#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <vector>

namespace upshot {

class BasePanel;
class UIPausePanel;

class UIAppEvents : public Component {
 public:
  // Configured in the scene.
  Ref<UIPausePanel> pausePanel;
  /// The panels the back key closes, in draw order: the last open one is the topmost.
  std::vector<Ref<BasePanel>> panels;

  void OnFrame() override;

  /// The back key: closes the topmost open panel (pause and settings, else the reachable close
  /// button of any other); with none open during a run, pauses it.
  void Back();

 private:
  void PauseRun();
  bool musicHeld_ = false;
};

}  // namespace upshot

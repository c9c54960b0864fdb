#pragma once
// The flow of a playing scene ("Main" and "Boss"): it listens to the run (the scene's RunState
// and GameManager) and to the play, pause and settings buttons (and their bus events, which
// today's climb, the loading screen and scripted input raise), and answers by calling down: it
// shows and hides the panels by their registry slot and has the level content lay out, clear
// or restore itself. The run, the level and the panels never reach up to one another; they
// meet here.

#include "foundation/event_manager.h"
#include "foundation/events.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace upshot {

class GameManager;
class RunState;
class UIMrg;

class RunFlow : public Component,
                public Tool::IEventListener<Tool::ClickPlayDownEvent>,
                public Tool::IEventListener<Tool::ClickPauseDownEvent>,
                public Tool::IEventListener<Tool::ClickSetUpDownEvent> {
 public:
  // Configured in the scene.
  Ref<GameManager> game;
  Ref<UIMrg> registry;

  /// Connects to the run's signals (once: the game manager lives as long as the scene).
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  /// The start screen shows: the HUD will show at the play press.
  void OnFirstFrame() override;

  /// The buttons' events, from elsewhere than the buttons: as a press of the button.
  void OnEvent(const Tool::ClickPlayDownEvent& e) override;
  void OnEvent(const Tool::ClickPauseDownEvent& e) override;
  void OnEvent(const Tool::ClickSetUpDownEvent& e) override;

  /// Play: the level's run in place (the HUD with its first-jump hint), or "Boss" at a boss
  /// level.
  void Play();
  /// Pause: the pause panel.
  void Pause();
  /// Settings: the settings panel.
  void Settings();

 private:
  /// The configured registry, else the scene's.
  UIMrg* Registry() const;
  /// Names the HUD to the renderer, which makes its large pictures ahead of its show.
  void HudAhead() const;
  /// The HUD shows the run's counters and its bullet time as they move.
  void ConnectHud(RunState& run);
  /// The scene's play, settings and pause buttons (only pause in a boss scene).
  void ConnectButtons(GameManager& gm);
};

}  // namespace upshot

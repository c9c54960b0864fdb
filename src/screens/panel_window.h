#pragma once
// How a window panel shows and hides: its window object ("win") pops in and out with a scale
// tween while the panel's own object is switched on at once and off only when the hide
// completes. Every window panel differs from the plain pop in a few ways only; WindowStyle
// names those ways and its presets are the variants the panels use.
//
//   void UISignInPanel::Active() { PanelWindow::Show(Owner(), win.Get(), WindowStyle::SignIn()); }
//   void UIOpenBoxPanel::UnActive() {
//     PanelWindow::Hide(Owner(), win.Get(), WindowStyle::OpenBox(), [] { /* show the victory */ });
//   }

#include <functional>

#include "platform/core/tween.h"
#include "platform/core/tween_ease.h"

namespace upshot {

class SceneObject;

struct WindowStyle {
  /// "Active" as the show begins and "UnActive" as the hide begins, both at volume 1.
  bool sounds = true;
  /// The show starts from a window of scale zero; otherwise from whatever scale it has (after
  /// an earlier hide that is zero too).
  bool fromZero = true;
  /// Without a tween the panel shows and hides at once.
  bool tweened = true;
  /// The tweens run on real time, so the window moves while the game is paused or slowed.
  bool independent = false;
  /// The show freezes the game first (time scale 0); the completed hide resumes it at scale 1.
  bool pausesGame = false;
  /// The show puts the panel object's own scale back to one first.
  bool resetsPanelScale = false;
  /// The completed hide runs the panel's own steps before it deactivates the panel (not after).
  bool stepsBeforeDeactivate = false;
  /// The panel's own steps run as the hide begins, without waiting for the window to close.
  bool stepsAtOnce = false;
  Ease showEase = Ease::OutBack;
  Ease hideEase = Ease::InBack;
  float seconds = 0.5f;

  /// The plain pop: sound, window from zero, back-out in and back-in out, on game time.
  static constexpr WindowStyle Pop() { return {}; }
  static constexpr WindowStyle SignIn() { return Pop(); }
  static constexpr WindowStyle ViewAd() { return Pop(); }
  static constexpr WindowStyle Task() { return {.resetsPanelScale = true}; }
  /// On real time: the boss's box opens over a game that may be frozen or slowed.
  static constexpr WindowStyle OpenBox() { return {.independent = true}; }
  /// Opens over a frozen game (from the pause panel) and grows from where the window is.
  static constexpr WindowStyle Setting() { return {.fromZero = false, .independent = true}; }
  static constexpr WindowStyle Pause() {
    return {.fromZero = false, .independent = true, .pausesGame = true};
  }
  /// The settlements play their own sounds and bounce in. They follow the time scale, so a
  /// defeat in bullet time pops in ten times slower. Leaving a defeat fills health and bullets
  /// at once, while the window still closes.
  static constexpr WindowStyle FailSettle() {
    return {.sounds = false, .stepsAtOnce = true, .showEase = Ease::OutBounce};
  }
  static constexpr WindowStyle SuccessSettle() {
    return {.sounds = false, .stepsBeforeDeactivate = true, .showEase = Ease::OutBounce};
  }
  /// The store just switches on and off, with its sounds.
  static constexpr WindowStyle Store() { return {.tweened = false}; }
};

namespace PanelWindow {

/// Shows `panel` in `style`: sound, window scale, the show tween, then the panel switched on,
/// all before returning. `onShown` runs when the window has popped in (at once when there is
/// no tween or no window). A hide still running is dropped, so it cannot switch the panel off
/// under the new show. Returns the show tween (inert without one).
Tween Show(SceneObject& panel, SceneObject* win, const WindowStyle& style,
           std::function<void()> onShown = {});

/// Hides `panel` in `style`: sound and the hide tween now; when the tween completes, the panel
/// is switched off and `ownSteps` run (before the switch-off with stepsBeforeDeactivate, as the
/// hide begins with stepsAtOnce). The panel, and its buttons, stay live while the tween runs.
/// Without a tween or a window all of it happens at once. A call while the panel is already
/// hiding does nothing and returns the running hide: its sound, steps and switch-off happen
/// once.
Tween Hide(SceneObject& panel, SceneObject* win, const WindowStyle& style,
           std::function<void()> ownSteps = {});

/// True while `panel`'s hide tween runs (from Hide until the panel is switched off).
bool IsHiding(const SceneObject& panel);

}  // namespace PanelWindow
}  // namespace upshot

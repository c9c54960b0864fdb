#pragma once
// The start screen: the play button and the ways into the meta-game (settings, skin store,
// daily sign-in, daily tasks, upgrades, coins for an advert) with the coin counter. Its parts
// slide in from the screen's edges and out again when a level starts. The panels its buttons
// open sit above the screens; the scene's flow wires the buttons to them (links).

#include "foundation/base_panel.h"
#include "platform/core/ref.h"
#include "platform/core/tween.h"
#include "screens/ui_mrg.h"

#include <functional>

namespace upshot {

class RectTransform;
class SceneObject;

class UIBeginPanel : public BasePanel {
 public:
  static constexpr PanelSlot kSlot = PanelSlot::Begin;
  // Configured in the scene.
  Ref<RectTransform> bg;  ///< the background; slid up out of view when the screen leaves
  Ref<SceneObject> logo;
  Ref<RectTransform> setting;     ///< the settings button
  Ref<RectTransform> coin;        ///< the coin counter
  Ref<RectTransform> store;       ///< the skin store button
  Ref<RectTransform> sign;        ///< the daily sign-in button
  Ref<SceneObject> start;         ///< the play button, shown once the other parts are in
  Ref<RectTransform> upgradeBtn;  ///< the upgrades button
  Ref<RectTransform> task;        ///< the daily tasks button
  Ref<SceneObject> taskTips;      ///< the badge of the tasks button: a task is ready to collect
  Ref<SceneObject> upgrade;       ///< the upgrades panel, opened and closed in place
  bool isOpenUpgrade = false;
  /// What the ways into the progression panels do, wired by the scene's flow; an unset one does
  /// nothing (a game without that panel).
  struct Links {
    std::function<void()> openStore, openViewAd, openSignIn, openTasks, hideTasks;
    /// Refreshes the upgrades and their badge; hides the badge while the upgrades are open.
    std::function<void()> showUpgradeTips, hideUpgradeTips;
  } links;

  /// Where each part stands on screen and where it waits off screen, as anchored positions in
  /// canvas units along the one axis it slides on. They go with the scene's anchors: a part
  /// anchored to the left edge waits at a negative x, one anchored to the right at a positive x.
  struct Slide {
    float in = 0;
    float out = 0;
  };
  struct Tuning {
    Slide setting{75, 300};       ///< y
    Slide coin{-61, 200};         ///< y
    Slide store{88.5f, -200};     ///< x
    Slide sign{-88.5f, 200};      ///< x
    Slide task{-88.5f, 200};      ///< x
    Slide upgradeBtn{100, -200};  ///< x
    float bgIn = 0;               ///< y; out is the canvas height + bgOutMargin above
    float bgOutMargin = 100;
    float slideIn = 1;      ///< seconds; the play button shows when the slide ends
    float slideOut = 0.5f;  ///< seconds of the buttons' and the logo's way out
    float bgSlideOut = 1;   ///< seconds; the panel switches off when the background is out
  } tuning;

  /// Brings the start screen in: the parts slide in over 1 s, then the play button shows.
  void Initialize();
  /// Switches the panel on.
  void Active() override;
  /// Sends the start screen out: the upgrades close, the play button goes at once, the parts
  /// slide out and the panel switches off when the background has left (1 s).
  void UnActive() override;
  /// The buttons' presses; each does nothing while the start screen slides out, as the run has
  /// begun under it.
  void OpenStore();
  void OpenSign();
  void OpenTask();
  void HideTask();
  void OpenViewAd();
  /// Opens or closes the upgrades panel in place.
  void OpenUpgrade();
  void ShowTaskTips();
  void HideTaskTips();
  /// Slides the coin counter away (0.5 s).
  void HideCoin();

 private:
  /// Ends every slide still running on the parts.
  void StopSlides();
  /// The y that puts the background wholly above the screen.
  float BgOutY() const;
  /// Sliding out (from UnActive until the panel is off or brought in again); the coin plate's
  /// offer button works again where it shows next.
  bool Leaving() const { return bgOut_.IsActive(); }

  Tween bgOut_;  ///< the slide-out that switches the panel off; a new slide-in cancels it
};

}  // namespace upshot

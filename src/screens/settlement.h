#pragma once
// What the victory and the defeat settlements share: the HUD and the game manager they act on,
// the timed steps of their sequences, the way back to the start screen and the adverts they ask
// for. The advert calls go through here alone, so the panels do not depend on how the ad
// manager is reached.

#include "foundation/game_types.h"
#include "platform/core/ref.h"

#include <functional>

namespace upshot {

class GameManager;
class SceneObject;
class UIMainPanel;

namespace Settlement {

/// Shows or hides `object`, when it is there.
void SetShown(const Ref<SceneObject>& object, bool shown);

/// The scene's HUD through the registry (it may be hidden), or nullptr.
UIMainPanel* Hud();
/// The scene's game manager, or nullptr.
GameManager* Game();

/// Runs `step` after `seconds` of game time. Dropped silently if `panel` goes with its scene
/// first (a scene load also kills every tween).
void After(SceneObject& panel, float seconds, std::function<void()> step);

/// The height gauge's share of the level climbed, in per cent (0 without a HUD).
int ClimbedPercent();

/// Health and bullets full again for the next run.
void RefillHud();

/// The home button of either settlement on `panel`: the banner back and the gauges reset; after a
/// boss a plain load of "Main" and nothing more. Otherwise `close` (the panel's own way out) at
/// once, and `delay` seconds later the HUD hidden, the start screen back and the next attempt
/// laid out behind it.
void GoHome(SceneObject& panel, float delay, const std::function<void()>& close);

/// Asks for a rewarded advert of `type`; nothing happens while none is ready. The reward comes
/// back later through the asking panel's grant operation.
void ShowRewardAd(AdType type);
/// The banner comes back with the start screen.
void ShowBannerView();

}  // namespace Settlement
}  // namespace upshot

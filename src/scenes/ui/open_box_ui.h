#pragma once
// The reward box panel of the boss level: the window over a dim cover, the turning rays, the
// skin or coin prize, the claim-by-advert buttons (each with its "FailWait" mark, for the
// scene's advert buttons) and the skip button. Built hidden.

#include "platform/render/sprite.h"

#include <vector>

namespace upshot {

class SceneObject;
class UIOpenBoxPanel;
struct SceneParts;
struct UiTheme;

/// `skinPictures` are the character skins by skin index (the box's skin prizes).
UIOpenBoxPanel& BuildOpenBox(SceneObject& canvas, const UiTheme& theme, std::vector<Sprite> skinPictures);
/// The box with the character skins as its prizes, on the scene's canvas: registered in the
/// panel registry, its advert buttons among the scene's. "Boss" opens it after the fight,
/// "Main" when a box is still owed at the start.
UIOpenBoxPanel& BuildRewardBox(SceneParts& parts, const UiTheme& theme);

}  // namespace upshot

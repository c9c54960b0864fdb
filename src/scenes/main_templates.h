#pragma once
// The templates of the "Main" scene: everything the pools copy. They live for the whole
// process (the pools key their copies by a template's address).

#include <array>

#include "platform/core/scene.h"

namespace upshot {

struct MainTemplates {
  // Effects.
  Template hitSpark, blockBreak, goldBreak, boxBreak, batDeath, springPop, springHit, death, nova;
  // Pickups and bullets.
  Template coin, flyingCoin;
  std::array<Template, 7> bullets;
  // Obstacles, in the order that decides what early levels meet (levels 1 to 5 take the first five).
  Template block, blockMint, blockWide, box, spring, stone, steel, baffle, gear, blockSky;
  Template gold;
  Template bat;
};

/// The one set of templates, made on first use.
const MainTemplates& Templates();

/// The physics layers of the game and which of them meet, set on the scene's engine.
void ConfigurePhysicsLayers(SceneObject& anyObject);

}  // namespace upshot

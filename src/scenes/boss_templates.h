#pragma once
// The templates of the "Boss" scene beyond the shared ones: the boss's drops and traps and the
// off-screen arrow. They live for the whole process (the pools key their copies by address).

#include "platform/core/scene.h"

#include <array>

namespace upshot {

struct BossTemplates {
  Template heart, bullets, coinBag;  ///< drops
  Template bomb, spikes;             ///< traps
  Template arrow;                    ///< the off-screen arrow's original (a UI element pointing up)
};

/// The one set of boss templates, made on first use.
const BossTemplates& BossSceneTemplates();

}  // namespace upshot

#pragma once
// The boss level's tunables, in one place for balancing. World units and seconds; the arena's
// bounds match the boss's own clamp (x -9..9, y -3..16) with the walls just outside it.

#include "platform/common/math.h"

namespace upshot::boss_tuning {

// The arena.
inline constexpr float kFloorTop = -4.4f;  ///< the floor's top face; the boss's lowest point sits on it
inline constexpr float kFloorThickness = 3;
inline constexpr float kCeilingBottom = 19;  ///< keeps the character's highest shots in the arena
inline constexpr float kWallTop = 22;
inline constexpr float kWallBottom = -8;
inline constexpr float kViewCentreY =
    7.5f;  ///< the camera keeps this height mid-screen: floor to ceiling in view

// The boss.
inline constexpr Vec3 kBossStart{9, 8, 0};  ///< at the right edge; the intro slides it to x 7
inline constexpr float kBossSpeed = 2.6f;
inline constexpr float kBossDrawSize = 3.4f;
inline constexpr Vec2 kBossBodySize{2.6f, 2.4f};
inline constexpr float kBossFramesPerSecond = 3;
inline constexpr float kBossAngryFramesPerSecond = 6;
// Its hits: 8 plus 2 for each ten levels, 10 at level 10 and 28 at level 100. At a person's pace
// a hit takes 3 to 5 s (more once it is angry and drops traps), so the fights last from about
// half a minute to two; with 5 more a decade the last ones took over four.
inline constexpr int kBossHealthBase = 8;
inline constexpr int kBossHealthPerDecade = 2;

// What it drops and releases.
inline constexpr float kDropRadius = 0.55f;
inline constexpr float kDropDrawSize = 1.2f;
inline constexpr float kDropLifetime = 9;  ///< an item nobody takes leaves the arena
inline constexpr int kDropCoins = 50;      ///< the run's coins a coin bag adds
inline constexpr int kDropPoolSize = 4;
inline constexpr float kTrapRadius = 0.5f;
inline constexpr float kTrapDrawSize = 1.1f;
inline constexpr float kTrapFall = 1.1f;
inline constexpr float kTrapSpin = 140;
inline constexpr float kTrapLifetime = 16;
inline constexpr int kTrapPoolSize = 20;  ///< a long fight keeps up to 16 of a kind out at once

}  // namespace upshot::boss_tuning

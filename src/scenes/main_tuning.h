#pragma once
// Every tunable of the "Main" scene in one place, so the game is balanced here and only here.
// Units: world units, seconds of game time, degrees; UI in canvas units (1080 x 1920).
//
// The play field: rows span x in [-7.5, 7.5] (plus each object's half-width) and stand about 5
// units apart at level 1, closer on later levels. The camera is sized so the whole row width and a sliver of
// each side wall show on a 9:16 screen; the character's gravity is set so one recoil from rest climbs about
// one row.

#include "platform/common/math.h"

namespace upshot::main_tuning {

// Camera and field.
inline constexpr float kCameraSize = 17.5f;  ///< GameCamera.orthographicsize: half height on 9:16
inline constexpr float kWallInnerX = 9.6f;   ///< the walls' inner faces; gears turn at 9
inline constexpr float kWallThickness = 1.2f;
inline constexpr float kWallHeight = 80;  ///< walls ride with the character, so this covers any view
inline constexpr Vec2 kGravity{0, -9.81f};

// The character.
inline constexpr float kPlayerRadius = 0.62f;
inline constexpr float kPlayerDrawSize = 1.5f;
inline constexpr float kPlayerMass = 1;
inline constexpr float kPlayerGravityScale =
    1.15f;  ///< recoil 10.1 from rest climbs ~4 units against the drag
inline constexpr float kPlayerLinearDrag = 0.4f;
inline constexpr float kMagnetRadius = 4.5f;
inline constexpr float kShieldDrawSize = 2.2f;

// Bullets.
inline constexpr float kBulletSpeed = 26;
inline constexpr float kBulletRadius = 0.24f;
inline constexpr float kBulletDrawSize = 0.55f;
inline constexpr float kBulletLifetime = 1.4f;  ///< a stopped or lost bullet returns to its pool
inline constexpr int kBulletPoolSize = 12;

// Level layout.
// A level has its number plus 10 rows, so the rows close up as the levels go on: at a person's
// pace level 1 takes about half a minute and the 39 rows of level 29 stay within a minute. The
// closer rows make later levels busier, not longer.
inline constexpr float kRowIntervalFirst = 4.9f;      ///< level 1's spacing ...
inline constexpr float kRowIntervalPerLevel = 0.13f;  ///< ... less this for every level beyond ...
inline constexpr float kRowIntervalLeast = 1.85f;     ///< ... down to this
// Past this many rows (level 35's) a level grows harder by its mix and only a little longer:
// one more row every kRowsMostEvery levels, so level 99 has 55 rows, about a minute at a
// person's pace with the upgrades bought by then, where its own 109 took two.
inline constexpr int kRowsMost = 45;
inline constexpr int kRowsMostEvery = 12;

// What each decade from the thirties on brings: one kind of block or hazard the rows lean on
// (the decade's news, said on the level strip at its first level), mixed with what came before.
// Weights per obstacle kind, in the generator's allList order (the scene asserts it has them
// all); each decade's add up to 100, so they read as shares in percent. Below level 31 every
// kind of the level's range is as likely as any other (level 3 aside: kEarlyMixes), as players
// of the first levels know it.
// `mostBats` caps the bats of a batch on the levels ending in 8 and 9 (0: one to level / 20);
// `batPace` slows them where the rows are busiest.
// docs/balance.md gives the reason for each number.
inline constexpr int kObstacleKinds = 10;
struct DecadeMix {
  int fromLevel;
  // Block, BlockMint, BlockWide, Box, Spring, Stone, Steel, Baffle, Gear, BlockSky.
  int weights[kObstacleKinds];
  int mostBats;
  float batPace;        ///< the bats' share of kBatSpeed
  const char* newsKey;  ///< the level strip's text at fromLevel
};
inline constexpr DecadeMix kDecadeMixes[] = {
    {31, {8, 8, 8, 8, 8, 8, 28, 8, 8, 8}, 0, 1, "news.steel"},
    {41, {7, 7, 7, 8, 25, 7, 14, 7, 11, 7}, 1, 1, "news.springs"},
    {51, {7, 7, 7, 10, 15, 7, 11, 7, 20, 9}, 1, 0.8f, "news.gears"},
    {61, {6, 6, 6, 24, 12, 6, 10, 10, 14, 6}, 1, 0.8f, "news.boxes"},
    {71, {6, 6, 6, 14, 12, 6, 10, 25, 9, 6}, 1, 0.8f, "news.baffles"},
    {81, {6, 6, 6, 12, 12, 22, 9, 10, 11, 6}, 1, 0.8f, "news.stone"},
    {91, {6, 6, 6, 12, 12, 14, 14, 13, 11, 6}, 1, 0.75f, "news.everything"},
};

// Levels below the thirties whose draw leans off the even one, each up to the next entry (a
// row of zeros: every kind of the level's range alike again). Level 3's thirteen rows drew as
// many springs as any other kind and were climbed in under half a minute, quicker than level
// 2's twelve; with fewer springs it takes its place between its neighbours. The bat levels of
// the teens and twenties (18, 19, 28, 29), the first thirty's hardest, draw twice the springs and
// half the baffles and gears, which hold a climb back.
struct EarlyMix {
  int fromLevel;
  int weights[kObstacleKinds];  ///< as DecadeMix's
};
inline constexpr EarlyMix kEarlyMixes[] = {
    {3, {25, 25, 25, 17, 8, 0, 0, 0, 0, 0}},      {4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {18, {10, 10, 10, 10, 20, 10, 10, 5, 5, 10}}, {20, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {28, {10, 10, 10, 10, 20, 10, 10, 5, 5, 10}}, {30, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

// The levels before the thirties that bring a kind for the first time, said on the level
// strip as the decades' news is (levels 6 to 9 widen the draw by one kind each, level 11 takes
// every kind).
struct LevelFirst {
  int level;
  const char* newsKey;
};
inline constexpr LevelFirst kLevelFirsts[] = {
    {6, "news.stone_first"}, {7, "news.steel_first"}, {8, "news.baffles_bats_first"},
    {9, "news.gears_first"}, {11, "news.sky_first"},
};

inline constexpr Vec2 kBlockSize{2.3f, 1.15f};
inline constexpr Vec2 kWideBlockSize{3.3f, 1.15f};
inline constexpr Vec2 kBoxSize{1.5f, 1.5f};
inline constexpr Vec2 kGoldSize{1.7f, 1.2f};
inline constexpr Vec2 kSpringSize{1.8f, 1.35f};
inline constexpr Vec2 kBaffleSize{3.4f, 0.62f};
inline constexpr float kBaffleTilt =
    0;  ///< degrees; level: a tilted end by a wall left a slit that wedged the character
inline constexpr float kGearRadius = 0.75f;
inline constexpr float kGearSpeed = 2.2f;
inline constexpr float kGearSpin = 200;
inline constexpr float kGearMass = 40;  ///< the character never pushes a gear aside
inline constexpr float kSteelSize = 1.6f;
inline constexpr float kSteelMass = 2.5f;
inline constexpr float kBatSpeed = 2.4f;
inline constexpr float kBatRadius = 28;  ///< squared distance at which a bat wakes (~5.3 units)
inline constexpr float kBatDrawWidth = 1.7f;
inline constexpr int kObstaclePoolSize = 14;
inline constexpr int kGoldPoolSize = 8;
inline constexpr int kEnemyPoolSize = 4;

// Magma. Its rise quickens after the first levels: up to level 3 it forgives a stall of many
// seconds; at levels 5 to 7 a few seconds of dithering (stuck under a block, out of bullets) let
// it catch up. A person climbs about 3 units a second and a quick one 5 to 6. Further on the
// rows close up and each unit of height takes more shots, so the rise slows with them: about two
// thirds to three quarters of a row a second of game time at every level.
inline constexpr float kMagmaSpeed = 0.6f;  ///< units per second up to kMagmaRampFrom ...
inline constexpr int kMagmaRampFrom = 3;
inline constexpr float kMagmaSpeedPerLevel = 0.9f;  ///< ... plus this for every level beyond ...
inline constexpr float kMagmaSpeedMax = 2.8f;       ///< ... up to this; then, as the rows close up, ...
inline constexpr int kMagmaEaseFrom = 4;            ///< ... beyond this level ...
inline constexpr float kMagmaEasePerLevel = 0.07f;  ///< ... it slows by this a level ...
inline constexpr float kMagmaSpeedLeast = 1.45f;    ///< ... down to this
inline constexpr float kMagmaScroll = 1.2f;
inline constexpr float kMagmaDepth = 60;  ///< the lava body below its surface

// Coins and effects.
inline constexpr float kCoinMoveSpeed = 2.6f;
inline constexpr float kCoinRadius = 0.45f;
inline constexpr float kCoinDrawSize = 0.75f;
// Pools hold what a level keeps out at once, so that play never makes a copy: a late level's
// gold rows scatter up to about 65 coins in flight together, and a bullet stream keeps over 20
// sparks alive; the rows' pools grow with each level's layout when it loads.
inline constexpr int kCoinPoolSize = 80;
inline constexpr int kEffectPoolSize = 6;
inline constexpr int kHitSparkPoolSize = 28;
inline constexpr float kEffectLifetime = 1.1f;
inline constexpr float kNovaRadius = 7;
inline constexpr float kNovaLifetime = 0.8f;

// Buffs (seconds of game time).
inline constexpr float kMagnetSeconds = 10;
inline constexpr float kJumpSeconds = 10;
inline constexpr float kShieldSeconds = 12;

// Camera framing.
inline constexpr float kCameraDamping = 0.12f;

// HUD (canvas units).
inline constexpr int kLevelStripNodes = 5;
inline constexpr float kLevelStripSpacing = 150;
inline constexpr float kHudBandHeight = 350;  ///< canvas units: the band behind the strip and the counters

}  // namespace upshot::main_tuning

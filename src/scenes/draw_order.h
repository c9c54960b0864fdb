#pragma once
// The sorting orders of the world's sprites, back to front, in one table so that a new object
// finds its layer among the others instead of guessing a number.

namespace upshot::draw_order {

inline constexpr int kBackground = -100;   ///< the scrolling backdrop behind everything
inline constexpr int kMagnetField = 5;     ///< the magnet's halo, behind the blocks it pulls from
inline constexpr int kLevelLine = 7;       ///< the split and finish lines
inline constexpr int kWall = 8;
inline constexpr int kGround = 9;
inline constexpr int kBlock = 10;          ///< blocks, boxes, springs, gold, steel, baffles
inline constexpr int kGear = 12;
inline constexpr int kBat = 15;
inline constexpr int kBossTrap = 16;
inline constexpr int kBoss = 18;           ///< in front of its traps, behind what it drops
inline constexpr int kBossBadge = 19;      ///< the hurt icon over the boss
inline constexpr int kBossDrop = 21;
inline constexpr int kCoin = 20;
inline constexpr int kPlayerTrail = 20;    ///< the super-jump streak under the character
inline constexpr int kAimLine = 24;        ///< the aim line and its arrow
inline constexpr int kPlayer = 25;
inline constexpr int kShield = 26;
inline constexpr int kPlayerBadge = 27;    ///< the buff icon and the "+1 bullet" marker over the character
inline constexpr int kBulletTrail = 29;
inline constexpr int kBullet = 30;
inline constexpr int kMagmaBody = 34;      ///< the deep lava below the surface picture
inline constexpr int kMagma = 35;          ///< in front of what it swallows
inline constexpr int kNova = 40;
inline constexpr int kFlyingCoin = 90;     ///< coins flying to the counter, over the whole field

}  // namespace upshot::draw_order

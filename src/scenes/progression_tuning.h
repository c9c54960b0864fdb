#pragma once
// The numbers of the daily sign-in, the daily tasks and the upgrades, balanced together: a level
// pays about 250 coins at first (more later), and a player who wins one a minute earns a new
// upgrade step about every level, with a day's sign-in and tasks worth about six levels' coins.
// Steps stay cheap because the later levels count on them: the extra bullets and hearts carry a
// player through the levels with bats.

#include <array>
#include <string_view>

#include "foundation/store_keys.h"

namespace upshot::progression_tuning {

/// One entry of the sign-in row; a box day gives no coins of its own.
struct SignInDay {
  int coins = 0;
  bool box = false;
};
/// A week: coins rising through the week, boxes on the third and the last day.
inline constexpr std::array<SignInDay, 7> kSignInDays{{
    {100}, {200}, {0, true}, {300}, {400}, {500}, {0, true}}};
inline constexpr int kSignInBoxCoins = 1500;  ///< a box once both balls are given

/// One daily task: its name (its store key), the text key of what it asks, and its reward. The
/// targets are the rules' own (Common::TaskMaxNum).
struct DailyTask {
  std::string_view name;
  std::string_view textKey;
  int reward = 0;
};
inline constexpr std::array<DailyTask, 5> kTasks{{
    {StoreKey::LoginTask, "tasks.login", 100},
    {StoreKey::GoldTask, "tasks.gold", 300},
    {StoreKey::BoxTask, "tasks.box", 300},
    {StoreKey::BossTask, "tasks.boss", 500},
    {StoreKey::WatchTask, "tasks.watch", 300},
}};

/// One upgrade: the next step costs level x price. Jump adds a tenth of a unit of recoil a
/// level (to 12 at 20), bullets one every third level (to 15 at 15), health a heart a level
/// (to 7 at 5).
struct UpgradeEntry {
  IntKey key;  ///< where the level is stored
  std::string_view textKey;
  std::string_view icon;
  int maxLevel = 1;
  int upgradePrice = 0;
};
inline constexpr std::array<UpgradeEntry, 3> kUpgrades{{
    {StoreKey::Jump, "upgrade.jump", "upgrade_icon_jump", 20, 80},
    {StoreKey::Bullet, "upgrade.bullets", "upgrade_icon_bullets", 15, 100},
    {StoreKey::Health, "upgrade.health", "upgrade_icon_health", 5, 250},
}};

}  // namespace upshot::progression_tuning

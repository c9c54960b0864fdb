/*
 * Moves a run through its phases and keeps its counters in range, raising signals only once the
 * change is made, so listeners read the new values. Win, FlyOut, Lose and Revive share one phase,
 * and of these only Win and FlyOut check it first. Caught coins add up until Win banks them, and
 * StartClimb opens the count again. Maximums must be set before counts, which are clamped to them.
 */
#include "run/run_state.h"

#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "foundation/wallet.h"
#include "platform/common/log.h"

#include <algorithm>

namespace upshot {

namespace {

/// The wallet's one saturating add, held at zero below: a run never owes coins.
int SaturatedSum(int a, int b) { return std::max(Wallet::SaturatedAdd(a, b), 0); }

}  // namespace

int RunState::SoundLevel(int stored) {
  const int sound = std::clamp(stored, 1, kMaxLevel);
  if (sound != stored) Log::Warn("stored MapLevel {} cannot be played; playing level {}", stored, sound);
  return sound;
}

// Capping before adding keeps the result within kMaxLevel: 99998 gives 99999, and 99999 is cut to
// 99998 and gives 99999 again.
int RunState::LevelAfter(int level) { return std::min(level, kMaxLevel - 1) + 1; }

void RunState::ReadLevel() { level_ = SoundLevel(Prefs::Get(StoreKey::MapLevel)); }

void RunState::SetLevel(int level) { level_ = std::clamp(level, 1, kMaxLevel); }

void RunState::RaiseLevel() {
  level_ = NextLevel();
  // A won run stored it with its coins already; a second commit would add nothing.
  if (Prefs::Get(StoreKey::MapLevel) != level_) Prefs::SetInt(StoreKey::MapLevel, level_);
}

void RunState::Begin() {
  phase_ = RunPhase::Running;
  started();
}

void RunState::StartClimb() {
  coins_ = 0;
  coinsBanked_ = false;
}

bool RunState::Win(bool boss) {
  if (phase_ != RunPhase::Running) return false;
  if (takeFlyingCoins) coins_ = SaturatedSum(coins_, std::max(takeFlyingCoins(), 0));
  PrefsBatch outcome;
  // NextLevel only computes: level_ stays at the level just won until RaiseLevel, so the boss
  // entry below stores the won level.
  outcome.SetInt(StoreKey::MapLevel, NextLevel());
  if (boss) outcome.SetInt(StoreKey::BossBoxLevel, level_);
  if (bank)
    bank(coins_, outcome);
  else
    outcome.Commit();
  // Set before won() is raised, so a listener that calls AddCoins no longer changes the total.
  coinsBanked_ = true;
  phase_ = RunPhase::Winning;
  won();
  return true;
}

void RunState::FlyOut() {
  if (phase_ == RunPhase::Winning) phase_ = RunPhase::Won;
}

void RunState::Lose() {
  phase_ = RunPhase::Lost;
  lost();
}

void RunState::Revive() {
  Heal(true);
  phase_ = RunPhase::Running;
  revived();
}

void RunState::SetMaxBullets(int max) {
  maxBullets_ = std::max(max, 0);
  bullets_ = maxBullets_;
}

void RunState::SetBullets(int count) { bullets_ = std::clamp(count, 0, maxBullets_); }

void RunState::SetHealth(int count) { health_ = std::clamp(count, 0, maxHealth_); }

void RunState::SpendBullet() {
  bullets_ = bullets_ > 0 ? bullets_ - 1 : 0;
  bulletSpent();
}

void RunState::GiveBullet(bool all) {
  bullets_ = all ? maxBullets_ : std::min(bullets_ + 1, maxBullets_);
  bulletGiven(all);
}

void RunState::SetMaxHealth(int max) {
  maxHealth_ = std::max(max, 0);
  health_ = maxHealth_;
}

bool RunState::Hurt() {
  --health_;
  hurt();
  return health_ <= 0;
}

void RunState::Heal(bool all) {
  // With a maximum of 3, health 1 becomes 2, while health 3 stays 3.
  health_ = all || health_ + 1 > maxHealth_ ? maxHealth_ : health_ + 1;
  healed();
}

void RunState::AddCoins(int coins) {
  if (!coinsBanked_) coins_ = SaturatedSum(coins_, coins);
}

void RunState::AddPaidCoins(int coins) { coins_ = SaturatedSum(coins_, coins); }

}  // namespace upshot

#pragma once
// What the run asks of the level content. Blocks, hazards and pickups act on the character and
// read GameManager, so the run cannot include them back; level/run_level.cpp implements these.

namespace upshot {
class PrefsBatch;
}

namespace upshot::RunLevel {

/// Builds the current level's rows afresh (the obstacle manager's reload).
void Reload();
/// Takes every row of the level away (the obstacle manager's clear).
void Clear();
/// Shows every buff icon again after a revive; the magnet last, so that its icon stays on top.
void ShowAllBuffs();
/// Hides the shield's HUD timer when the shield is used up early.
void HideShieldTimer();
/// The worth of the coins still homing in on the character, marked as counted: their landing
/// then adds nothing. A won run takes them at once, so that the settlement shows what is paid.
int TakeFlyingCoins();
/// Credits `coin` to the balance and stores it with `with` in one commit, without the
/// counter's show (CoinManager::Bank).
void Bank(int coin, const PrefsBatch& with);

}  // namespace upshot::RunLevel

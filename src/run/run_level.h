#pragma once
// What the run asks of the level content. Blocks, hazards and pickups act on the character and
// read GameManager, so the run cannot include them back; level/run_level.cpp implements these.

namespace upshot::RunLevel {

/// Builds the current level's rows afresh (the obstacle manager's reload).
void Reload();
/// Takes every row of the level away (the obstacle manager's clear).
void Clear();
/// Shows every buff icon again after a revive; the magnet last, so that its icon stays on top.
void ShowAllBuffs();
/// Hides the shield's HUD timer when the shield is used up early.
void HideShieldTimer();

}  // namespace upshot::RunLevel

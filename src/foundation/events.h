#pragma once
// The click events of the event bus. An event carries nothing: its type is its whole content.

namespace upshot::Tool {

// Raised and handled by the game.
struct ClickPlayDownEvent {};
struct ClickSetUpDownEvent {};
struct ClickPauseDownEvent {};
struct ClickVoiceDownEvent {};
struct ClickAudioDownEvent {};
struct ClickShockDownEvent {};

// Part of the shared vocabulary; nothing raises or handles them yet.
struct ClickRemoveAdDownEvent {};
struct ClickClassicDownEvent {};
struct ClickTimerDownEvent {};
struct ClickSkipForwardDownEvent {};
struct ClickSkipDownEvent {};
struct ClickResetDownEvent {};
struct ClickNextDownEvent {};
struct ClickFourModeDownEvent {};
struct ClickEightModeDownEvent {};
struct ClickAllModeDownEvent {};
struct ClickBackDownEvent {};
struct ClickBack2DownEvent {};
struct ClickBonus2DownEvent {};
struct ClickBonus5DownEvent {};
struct ClickAgainDownEvent {};

}  // namespace upshot::Tool

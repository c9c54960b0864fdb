#pragma once
// The click events of the event bus, raised by the game's buttons (and by scripts, by name). A
// click event carries nothing: its type is its whole content.

namespace upshot::Tool {

struct ClickPlayDownEvent {};
struct ClickSetUpDownEvent {};
struct ClickPauseDownEvent {};
struct ClickVoiceDownEvent {};
struct ClickAudioDownEvent {};
struct ClickShockDownEvent {};

}  // namespace upshot::Tool

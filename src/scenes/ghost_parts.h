#pragma once
// The ghosts' scene parts: the recorder beside the game manager, the two faint copies of the
// character with their trails, and their off-screen markers on the canvas.

namespace upshot {

struct SceneParts;

/// Needs parts.game, parts.player and parts.canvas; call before the panels, which cover the markers.
void BuildGhosts(SceneParts& parts);

}  // namespace upshot

#pragma once
// Today's climb's builder: the Daily button under the start screen's play button, the climb's
// card (its results and the week's calendar) and the flow that ties them to the run.

namespace upshot {

struct SceneParts;
struct UiTheme;
class UIBeginPanel;

/// Needs the start screen built (its play button) and parts.canvas; call after the start
/// screen's own panels, so that the card opens over them.
void BuildDaily(SceneParts& parts, UIBeginPanel& begin, const UiTheme& theme);

}  // namespace upshot

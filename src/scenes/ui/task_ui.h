#pragma once
// The daily tasks' builder: the window with one row per task (what it asks, its progress and
// its reward button) and the notice once all are taken.

namespace upshot {

class SceneObject;
class UITaskPanel;
struct UiTheme;

/// Builds the task panel, hidden, on `canvas` with the tasks of progression_tuning and returns
/// it; the start screen opens it.
UITaskPanel& BuildTasks(SceneObject& canvas, const UiTheme& theme);

}  // namespace upshot

#pragma once
// The start screen's task badge as the rules below the screens reach it: a task that reaches
// its target shows it (Common::AddProgress), the task panel hides it when nothing waits. The
// start screen sits higher up, so this is implemented on the screens' side
// (screens/task_badge.cpp). Nothing happens in a scene without a start screen.

namespace upshot::TaskBadge {

void Show();
void Hide();

}  // namespace upshot::TaskBadge

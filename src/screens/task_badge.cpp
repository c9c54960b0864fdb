#include "foundation/task_badge.h"

#include "platform/core/engine.h"
#include "screens/ui_begin_panel.h"
#include "screens/ui_mrg.h"

namespace upshot::TaskBadge {
namespace {

/// The scene's start screen, if it has one. Looked up without the registry's accessor, which
/// would make a bare registry in a scene that has none (the boss scene counts tasks too).
UIBeginPanel* BeginPanel() {
  Engine* engine = Engine::Current();
  UIMrg* mrg = engine ? engine->FindComponent<UIMrg>() : nullptr;
  return mrg ? mrg->Get<UIBeginPanel>() : nullptr;
}

}  // namespace

void Show() {
  if (UIBeginPanel* begin = BeginPanel()) begin->ShowTaskTips();
}

void Hide() {
  if (UIBeginPanel* begin = BeginPanel()) begin->HideTaskTips();
}

}  // namespace upshot::TaskBadge

#include "screens/ui_begin_panel.h"

#include "platform/core/scene_object.h"

namespace upshot {

void UIBeginPanel::Active() { Owner().SetActive(true); }

void UIBeginPanel::UnActive() { Owner().SetActive(false); }

}  // namespace upshot

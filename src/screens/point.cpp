/*
 * Writes the number, then switches its own object on, even when no label is set.
 */
#include "screens/point.h"

#include "platform/core/scene_object.h"
#include "platform/ui/ui_label.h"

#include <string>

namespace upshot {

void Point::Level(int value) {
  if (UiLabel* text = levelText.Get()) text->SetText(std::to_string(value));
  Owner().SetActive(true);
}

}  // namespace upshot

#pragma once
// How an entry of a panel (a sign-in day, a task) reaches the panel it sits in: up its own
// parent chain, which works while the panel is hidden too, and only then through the panel's
// accessor.

#include "platform/core/scene_object.h"

namespace upshot {

template <class Panel>
Panel* OwnPanel(const SceneObject& entry) {
  for (SceneObject* o = entry.Parent(); o; o = o->Parent())
    if (auto* panel = o->GetComponent<Panel>()) return panel;
  return Panel::Instance();
}

}  // namespace upshot

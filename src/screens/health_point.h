#pragma once
// One heart icon of a health row (a scene may bind its operations).

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace upshot {

class HealthPoint : public Component {
 public:
  Ref<SceneObject> point;  ///< the heart icon

  void Hurt();
  void Recovery();
};

}  // namespace upshot

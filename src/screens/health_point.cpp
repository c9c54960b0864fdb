/*
 * Switches the referenced icon object off and on; an empty reference is ignored.
 */
#include "screens/health_point.h"

namespace upshot {

void HealthPoint::Hurt() {
  if (SceneObject* p = point.Get()) p->SetActive(false);
}

void HealthPoint::Recovery() {
  if (SceneObject* p = point.Get()) p->SetActive(true);
}

}  // namespace upshot

/*
 * Turns the object about its z axis, one full turn per 180 frames.
 */
#include "screens/fail_wait.h"

namespace upshot {

void FailWait::OnFrame() {
  Transform& t = GetTransform();
  t.SetLocalRotation(t.LocalRotation() * Quat::FromAngleZ(kDegreesPerFrame));
}

}  // namespace upshot

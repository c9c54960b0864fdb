/*
 * Late in each frame the lens size goes to the camera first, because Desired() reads it back to
 * place the target; the object then eases there, while Snap() jumps.
 */
#include "platform/render/follow_camera.h"

#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace upshot {

void FollowCamera::OnFirstFrame() { camera_ = Owner().GetComponent<Camera>(); }

Vec3 FollowCamera::Desired() const {
  Vec3 here = GetTransform().Position();
  SceneObject* target = followTarget.Get();
  if (!target || !camera_) return here;
  float halfHeight = camera_->orthographicSize;
  float halfWidth = camera_->HalfWidth();
  Vec3 t = target->GetTransform().Position();
  // The target at screenY from the top means the camera centre sits (screenY - 0.5) of the
  // view height above it.
  float y = t.y + (screenY - 0.5f) * 2 * halfHeight;
  // The sign is opposite to y's because screenX grows along world x: at 0.25 with half width 5 the
  // centre sits 2.5 right of the target.
  float x = lockX ? here.x : t.x - (screenX - 0.5f) * 2 * halfWidth;
  return {KeepInBounds(x), y, here.z};
}

float FollowCamera::KeepInBounds(float x) const {
  if (!boundsX || !camera_) return x;
  const float halfWidth = camera_->HalfWidth();
  const float lowest = minX + halfWidth, highest = maxX - halfWidth;
  // Range 0..6 with half width 5 gives lowest 5 and highest 1, so the centre is 3.
  if (lowest > highest) return (minX + maxX) / 2;
  return x < lowest ? lowest : (x > highest ? highest : x);
}

void FollowCamera::OnLateFrame() {
  if (!camera_) camera_ = Owner().GetComponent<Camera>();
  if (!camera_) return;
  camera_->orthographicSize = lensOrthographicSize;
  if (!followTarget) return;
  Vec3 here = GetTransform().Position();
  Vec3 want = Desired();
  float dt = GetEngine().Clock().DeltaTime();
  // Exponential easing makes the lag independent of frame rate: with damping 0.1, one 0.1 s frame
  // closes about 63% of the gap to a still target, as do two of 0.05 s.
  float k = damping > 0 ? 1 - std::exp(-dt / damping) : 1;
  GetTransform().SetPosition(here + (want - here) * k);
}

void FollowCamera::Snap() {
  if (!camera_) camera_ = Owner().GetComponent<Camera>();
  if (!camera_) return;
  camera_->orthographicSize = lensOrthographicSize;
  GetTransform().SetPosition(Desired());
}

}  // namespace upshot

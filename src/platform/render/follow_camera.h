#pragma once
// The follow camera: keeps its target at a chosen place on the screen and sets the lens of the
// camera on its object.

#include "platform/core/component.h"

namespace upshot {

class Camera;

class FollowCamera : public Component {
 public:
  /// What the camera follows; none = it stays where it is.
  Ref<SceneObject> followTarget;
  /// Where the target sits on the screen, as fractions from the left and from the top.
  float screenX = 0.5f;
  float screenY = 0.5f;
  /// Half the view height in world units, given to the camera.
  float lensOrthographicSize = 9.6f;
  /// Seconds of lag on each axis (0 = locked to the target).
  float damping = 0.1f;
  /// Follow only vertically (a portrait climber keeps its columns still).
  bool lockX = true;
  /// World x range the view's left and right edges stay within (when boundsX is set): a pan
  /// never shows past the walls. A view wider than the range is centred on it.
  bool boundsX = false;
  float minX = 0, maxX = 0;

  void SetFollow(SceneObject* target) { followTarget = target; }
  void OnFirstFrame() override;
  void OnLateFrame() override;
  /// Puts the camera on its target at once (after a level reset).
  void Snap();

 private:
  Vec3 Desired() const;
  /// `x` moved so that the view around it keeps within [minX, maxX].
  float KeepInBounds(float x) const;
  Camera* camera_ = nullptr;
};

}  // namespace upshot

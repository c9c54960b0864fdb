#include "run/game_camera.h"

#include "platform/core/engine.h"
#include "platform/render/follow_camera.h"

namespace upshot {

float GameCamera::FitSize(float width, float height) const {
  if (width <= 0 || height <= 0) return orthographicsize;
  const float aspect = width / height;
  // Phones keep the reference field width; tablets are wide enough to show it smaller.
  if (aspect < tuning.phoneBelowAspect) return orthographicsize * init_aspect_ratio / aspect;
  return orthographicsize - tuning.wideReduction;
}

void GameCamera::OnFirstFrame() {
  const Vec2 screen = GetEngine().ScreenSize();
  screenWidth = screen.x;
  screenHeight = screen.y;
  fact_aspect_ratio = screenHeight > 0 ? screenWidth / screenHeight : 0;
  followCamera = Owner().GetComponent<FollowCamera>();
  if (followCamera) followCamera->lensOrthographicSize = FitSize(screenWidth, screenHeight);
}

}  // namespace upshot

#include "screens/beside_ball.h"

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_canvas.h"

#include <algorithm>

namespace upshot {

bool BesideBall::Place(Engine& engine, RectTransform& rect, Vec3 world, Vec2 offset, float margin) {
  const Camera* camera = engine.MainCamera();
  const UiCanvas* canvas = rect.Canvas();
  if (!camera || !canvas) return false;
  const Vec3 screen = camera->WorldToScreenPoint(world);
  const Vec2 size = canvas->Size();
  const Vec2 half = rect.sizeDelta * 0.5f;
  Vec2 at = canvas->ScreenToCanvas(screen.xy()) + offset;
  // Near a wall or the top the element slides along the edge instead of leaving the screen.
  at.x = std::clamp(at.x, half.x + margin, std::max(half.x + margin, size.x - half.x - margin));
  at.y = std::clamp(at.y, half.y + margin, std::max(half.y + margin, size.y - half.y - margin));
  rect.anchorMin = rect.anchorMax = {0, 0};
  rect.pivot = {0.5f, 0.5f};
  rect.anchoredPosition = at;
  return true;
}

}  // namespace upshot

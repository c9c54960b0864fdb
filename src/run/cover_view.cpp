#include "run/cover_view.h"

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

namespace upshot {
namespace {

float Covering(float least, float needed, float step) {
  if (needed <= least) return least;
  return step > 0 ? std::ceil(needed / step) * step : needed;
}

}  // namespace

void CoverView::OnLateFrame() {
  const Camera* camera = GetEngine().MainCamera();
  if (!camera) return;
  // A little beyond the view, so that a frame's camera lag never shows an edge.
  constexpr float kMargin = 2;
  const float width = 2 * camera->HalfWidth() + kMargin;
  const float height = 2 * camera->orthographicSize + kMargin;
  for (const Cover& c : covers) {
    SpriteRenderer* s = c.sprite.Get();
    if (!s) continue;
    s->size = {Covering(c.least.x, width + c.extraWidth, c.step),
               c.coversHeight ? Covering(c.least.y, height, c.step) : s->size.y};
  }
}

}  // namespace upshot

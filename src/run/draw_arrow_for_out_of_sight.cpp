#include "run/draw_arrow_for_out_of_sight.h"

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"

#include <cmath>

namespace upshot {

void DrawArrowForOutOfSight::OnCreated() {
  // Every arrow of the scene shares the first configured original and canvas.
  for (DrawArrowForOutOfSight* first : GetEngine().FindComponents<DrawArrowForOutOfSight>()) {
    if (!first->Enabled()) continue;
    original_ = first->arrow;
    canvas_ = first->root;
    return;
  }
  // Not found active yet (its own scene still being switched on): its own configuration serves.
  original_ = arrow;
  canvas_ = root;
}

void DrawArrowForOutOfSight::OnPhysicsStep() {
  if (SceneObject* target = boss.Get())
    arrowObject = DrawArrow(arrowObject, target->GetTransform().Position());
}

bool DrawArrowForOutOfSight::CheckInView(float x, float y, float width, float height) {
  return x > 0 && x < width && y > 0 && y < height;
}

Vec2 DrawArrowForOutOfSight::CalculateIntersectionBetter(float x, float y, float width, float height) {
  if (CheckInView(x, y, width, height) || width <= 0 || height <= 0) return {x, y};
  const float a = height / 2, b = width / 2;
  const float dy = y - a, dx = x - b;
  // Each edge is worked out only when chosen: the others may divide by zero.
  auto top = [&] { return Vec2{b + dx * a / dy, height}; };
  auto bottom = [&] { return Vec2{b + dx * a / (a - y), 0}; };
  // Straight above or below the centre the slope is infinite.
  if (dx == 0) return y > a ? top() : bottom();
  const float k = dy / dx, r = height / width;
  const bool s = !(k > -r);
  auto right = [&] { return Vec2{width, a + b * k}; };
  auto left = [&] { return Vec2{0, a + b * dy / (b - x)}; };
  if (y > a) {
    if (x >= b) return r < k ? top() : right();
    return s ? top() : left();
  }
  if (x > b) return s ? bottom() : right();
  return r < k ? bottom() : left();
}

Ref<SceneObject> DrawArrowForOutOfSight::DrawArrow(Ref<SceneObject> arrowObj, Vec3 position) {
  Engine& engine = GetEngine();
  Camera* camera = engine.MainCamera();
  if (!camera) return arrowObj;
  const Vec3 p = camera->WorldToScreenPoint(position);
  const Vec2 screen = engine.ScreenSize();
  if (CheckInView(p.x, p.y, screen.x, screen.y)) {
    if (SceneObject* o = arrowObj.Get()) o->SetActive(false);
    return arrowObj;
  }
  const Vec2 q = CalculateIntersectionBetter(p.x, p.y, screen.x, screen.y);
  const Vec2 centre{std::floor(screen.x / 2), std::floor(screen.y / 2)};
  const Vec2 d = (q - centre).Normalized();
  const Quat rotation = Quat::FromAngleZ(SignedAngleZ({0, 1}, d));

  SceneObject* o = arrowObj.Get();
  if (!o) {
    SceneObject* original = original_.Get();
    if (!original) return arrowObj;
    o = engine.Copy(*original, canvas_.Get());
    if (!o) return arrowObj;
  }
  o->SetActive(true);
  o->GetTransform().SetPosition({q.x, q.y, 0});
  o->GetTransform().SetRotation(rotation);
  // On a screen-space canvas the layout rectangle places the picture: anchored at the canvas's
  // bottom-left corner, the screen point becomes canvas units.
  if (RectTransform* rect = o->GetComponent<RectTransform>())
    if (UiCanvas* canvas = rect->Canvas(); canvas && canvas->ScaleFactor() > 0)
      rect->anchoredPosition = canvas->ScreenToCanvas(q);
  return o;
}

bool DrawArrowForOutOfSight::SetArrowColor(Ref<SceneObject> arrowObj, Color color) {
  SceneObject* o = arrowObj.Get();
  UiImage* image = o ? o->GetComponentInChildren<UiImage>() : nullptr;
  if (!image) return false;
  image->color = color;
  return true;
}

}  // namespace upshot

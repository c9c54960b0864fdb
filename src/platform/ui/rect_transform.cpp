#include "platform/ui/rect_transform.h"

#include "platform/core/scene_object.h"
#include "platform/ui/ui_canvas.h"

#include <algorithm>
#include <cmath>

namespace upshot {
namespace {

Rect CanvasRect(const UiCanvas& canvas) {
  const Vec2 size = canvas.Size();
  return {0, 0, size.x, size.y};
}

/// The rectangle an object's children are laid out in, and the point its scale is applied
/// about. An object without a RectTransform takes both from its nearest laid-out ancestor, so
/// that a plain grouping object between two UI elements does not disturb their layout.
struct Frame {
  Rect rect;
  Vec2 pivotPoint;
};

Frame FrameOf(const SceneObject* object) {
  for (const SceneObject* o = object; o; o = o->Parent()) {
    if (const UiCanvas* canvas = o->GetComponent<UiCanvas>()) {
      const Rect r = CanvasRect(*canvas);
      return {r, r.Center()};
    }
    if (const RectTransform* rt = o->GetComponent<RectTransform>()) {
      const Rect r = rt->GetRect();
      return {r, {r.x + r.width * rt->pivot.x, r.y + r.height * rt->pivot.y}};
    }
  }
  return {};  // outside any canvas: lay out against an empty rectangle at the origin
}

}  // namespace

Rect RectTransform::GetRect() const {
  if (const UiCanvas* canvas = Owner().GetComponent<UiCanvas>()) return CanvasRect(*canvas);
  const Rect parent = FrameOf(Owner().Parent()).rect;
  const Vec2 lo{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
  const Vec2 hi{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
  const Vec2 size{hi.x - lo.x + sizeDelta.x, hi.y - lo.y + sizeDelta.y};
  // The pivot sits at the anchored position measured from the point between the anchors that
  // the pivot itself picks, as in every retained-mode UI with split anchors.
  const Vec2 anchorPoint{Lerp(lo.x, hi.x, pivot.x), Lerp(lo.y, hi.y, pivot.y)};
  const Vec2 pivotPoint = anchorPoint + anchoredPosition;
  return {pivotPoint.x - size.x * pivot.x, pivotPoint.y - size.y * pivot.y, size.x, size.y};
}

void RectTransform::SetWidth(float width) {
  const Rect parent = FrameOf(Owner().Parent()).rect;
  sizeDelta.x = width - parent.width * (anchorMax.x - anchorMin.x);
}

UiCanvas* RectTransform::Canvas() const {
  for (const SceneObject* o = &Owner(); o; o = o->Parent())
    if (UiCanvas* canvas = o->GetComponent<UiCanvas>()) return canvas;
  return nullptr;
}

Vec2 RectTransform::CumulativeScale() const {
  Vec2 scale{1, 1};
  for (const SceneObject* o = &Owner(); o && !o->GetComponent<UiCanvas>(); o = o->Parent()) {
    const Vec3 s = o->GetTransform().LocalScale();
    scale = {scale.x * s.x, scale.y * s.y};
  }
  return scale;
}

Rect RectTransform::ScreenRect() const {
  const Rect r = GetRect();
  Vec2 lo = r.Min(), hi = r.Max();
  // Each object's scale acts about its own pivot on everything below it: the element's
  // corners are scaled about its pivot, then about its parent's pivot, and so on up.
  for (const SceneObject* o = &Owner(); o && !o->GetComponent<UiCanvas>(); o = o->Parent()) {
    const Vec3 s = o->GetTransform().LocalScale();
    const Vec2 c = FrameOf(o).pivotPoint;
    lo = {c.x + (lo.x - c.x) * s.x, c.y + (lo.y - c.y) * s.y};
    hi = {c.x + (hi.x - c.x) * s.x, c.y + (hi.y - c.y) * s.y};
  }
  const UiCanvas* canvas = Canvas();
  const float k = canvas ? canvas->ScaleFactor() : 1;
  // A negative scale mirrors the element; the rectangle it covers is the same either way.
  const float x0 = std::min(lo.x, hi.x) * k, x1 = std::max(lo.x, hi.x) * k;
  const float y0 = std::min(lo.y, hi.y) * k, y1 = std::max(lo.y, hi.y) * k;
  return {x0, y0, x1 - x0, y1 - y0};
}

Basis RectTransform::ScreenBasis(Rect* rect, bool* mirrorX, bool* mirrorY) const {
  Rect r = ScreenRect();
  *mirrorX = r.width < 0;
  *mirrorY = r.height < 0;
  if (*mirrorX) r.x += r.width, r.width = -r.width;
  if (*mirrorY) r.y += r.height, r.height = -r.height;
  *rect = r;
  const Vec2 at{r.x + pivot.x * r.width, r.y + pivot.y * r.height};
  const float degrees = GetTransform().Rotation().AngleZ();
  const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  const Vec2 ex{c, s}, ey{-s, c};
  return {at - ex * (pivot.x * r.width) - ey * (pivot.y * r.height), ex, ey};
}

}  // namespace upshot

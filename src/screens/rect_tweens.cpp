/*
 * Both tweens share one helper that takes the axis as a pointer to member, so animating x leaves y
 * alone and the two can run together.
 */
#include "screens/rect_tweens.h"

#include "platform/core/ref.h"
#include "platform/core/tweens.h"
#include "platform/ui/rect_transform.h"

namespace upshot::RectTweens {
namespace {

Tween AnchorPos(RectTransform& rect, float Vec2::*axis, float to, float duration) {
  // The lambdas run on later frames, when the rectangle may be gone, so they hold a Ref and test
  // it: reads then give 0 and writes are skipped.
  Ref<RectTransform> target = &rect;
  return Tweens::To([target, axis] { return target ? target->anchoredPosition.*axis : 0.0f; },
                    [target, axis](float v) {
                      if (RectTransform* r = target.Get()) r->anchoredPosition.*axis = v;
                    },
                    to, duration)
      .SetTarget(&rect.Owner());
}

}  // namespace

Tween AnchorPosX(RectTransform& rect, float to, float duration) { return AnchorPos(rect, &Vec2::x, to, duration); }

Tween AnchorPosY(RectTransform& rect, float to, float duration) { return AnchorPos(rect, &Vec2::y, to, duration); }

}  // namespace upshot::RectTweens

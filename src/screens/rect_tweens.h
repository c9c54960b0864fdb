#pragma once
// Tweens of a UI rectangle's anchored position, for panels that slide their parts in and out.

#include "platform/core/tween.h"

namespace upshot {

class RectTransform;

namespace RectTweens {

/// The anchored x of `rect` to `to` canvas units over `duration` seconds of game time. Ends
/// silently once the rectangle's object is destroyed.
Tween AnchorPosX(RectTransform& rect, float to, float duration);
/// The same for the anchored y.
Tween AnchorPosY(RectTransform& rect, float to, float duration);

}  // namespace RectTweens
}  // namespace upshot

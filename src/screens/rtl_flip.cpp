/*
 * Compares the label language's script with a stored flag each frame and mirrors the element when
 * they differ. Mirroring twice restores the first layout, so the flag is the one thing to
 * remember.
 */
#include "screens/rtl_flip.h"

#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_label.h"

namespace upshot {
namespace {

UiLabel::Align Mirrored(UiLabel::Align align) {
  switch (align) {
    case UiLabel::Align::Left: return UiLabel::Align::Right;
    case UiLabel::Align::Right: return UiLabel::Align::Left;
    default: return align;
  }
}

}  // namespace

void RtlFlip::Follow() {
  const bool rightToLeft = UiLabel::LanguageScript() == TextScript::Arabic;
  if (rightToLeft == flipped_) return;
  flipped_ = rightToLeft;
  if (auto* rect = Owner().GetComponent<RectTransform>()) {
    // Kept because anchorMin.x is overwritten first: anchors 0.1 and 0.4 become 0.6 and 0.9, with
    // the minimum still on the left.
    const float minX = rect->anchorMin.x;
    rect->anchorMin.x = 1 - rect->anchorMax.x;
    rect->anchorMax.x = 1 - minX;
    rect->pivot.x = 1 - rect->pivot.x;
    rect->anchoredPosition.x = -rect->anchoredPosition.x;
  }
  if (auto* label = Owner().GetComponent<UiLabel>()) label->align = Mirrored(label->align);
}

}  // namespace upshot

#include "platform/ui/ui_button.h"

#include "platform/ui/ui_image.h"

namespace upshot {

void UiButton::Click() {
  if (!interactable || !IsActiveAndEnabled()) return;
  // A handler may clear or add listeners (a panel rebinding its buttons): run the handlers
  // that were there when the click began, from a copy that no handler can reach.
  const std::vector<std::function<void()>> handlers = handlers_;
  for (const auto& handler : handlers)
    if (handler) handler();
}

void UiButton::SetPressed(bool pressed) {
  if (pressed == pressed_) return;
  UiImage* image = Owner().GetComponent<UiImage>();
  Transform& transform = GetTransform();
  if (pressed) {
    if (!interactable) return;
    pressed_ = true;
    normalScale_ = transform.LocalScale();
    pressedLocalScale_ = normalScale_ * pressedScale;
    transform.SetLocalScale(pressedLocalScale_);
    swappedSprite_ = image && pressedSprite;
    if (swappedSprite_) {
      normalSprite_ = image->sprite;
      image->sprite = pressedSprite;
    }
    return;
  }
  // Releasing always undoes the pressed look, even if the button stopped being interactable
  // meanwhile, but leaves alone what a handler or a tween changed during the press.
  pressed_ = false;
  if (transform.LocalScale() == pressedLocalScale_) transform.SetLocalScale(normalScale_);
  if (swappedSprite_ && image && image->sprite == pressedSprite) image->sprite = normalSprite_;
  swappedSprite_ = false;
}

}  // namespace upshot

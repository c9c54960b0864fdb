/*
 * Gathers input events into flags that last one frame, while the hold and the position carry over
 * to the next.
 */
#include "platform/ui/input.h"

namespace upshot {

void Input::BeginFrame() {
  pressed_ = false;
  released_ = false;
  moved_ = false;
  keysPressed_ = 0;
  windowLeft_ = false;
}

void Input::KeyDown(InputKey key) { keysPressed_ |= KeyBit(key); }

void Input::PointerDown(Vec2 screen) {
  position_ = screen;
  pressed_ = true;
  held_ = true;
}

void Input::PointerMove(Vec2 screen) {
  if (!(screen == position_)) moved_ = true;
  position_ = screen;
}

void Input::PointerUp(Vec2 screen) {
  if (!held_) return;  // a release without a press (focus gained mid-click) is not a tap
  position_ = screen;
  released_ = true;
  held_ = false;
}

void Input::Clear() {
  BeginFrame();
  // With the hold gone, PointerUp ignores the release that follows.
  held_ = false;
}

TouchPhase Input::FirstTouchPhase() const {
  // Tested first, so a press and release within one frame reads as Began, with no Ended after it.
  if (pressed_) return TouchPhase::Began;
  if (released_) return TouchPhase::Ended;
  return moved_ ? TouchPhase::Moved : TouchPhase::Stationary;
}

}  // namespace upshot

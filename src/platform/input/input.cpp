/*
 * Keeps the pointer's state for a frame and passes key and pad events on to Controls. The pointer
 * is tracked twice: down_ follows the device, while held_ is what the game may see, and Clear
 * drops only the latter. BeginFrame has to run before a frame's events, or old presses would be
 * read again.
 */
#include "platform/input/input.h"

namespace upshot {

void Input::BeginFrame() {
  pressed_ = false;
  released_ = false;
  lifted_ = false;
  moved_ = false;
  controls_.BeginFrame();
  keysPressed_ = 0;
  windowLeft_ = false;
}

// Kept as a bit until the next BeginFrame; the listener is not told.
void Input::KeyDown(InputKey key) { keysPressed_ |= KeyBit(key); }

void Input::PointerDown(Vec2 screen) {
  if (listener_) listener_({InputEvent::Kind::PointerDown, screen});
  position_ = screen;
  pressed_ = true;
  held_ = true;
  down_ = true;
}

void Input::PointerMove(Vec2 screen) {
  if (listener_) listener_({InputEvent::Kind::PointerMove, screen});
  // Compared before position_ is overwritten; a move to the same spot does not count.
  if (!(screen == position_)) moved_ = true;
  position_ = screen;
}

void Input::PointerUp(Vec2 screen) {
  if (listener_) listener_({InputEvent::Kind::PointerUp, screen});
  if (!down_) return;  // a release without a press (focus gained mid-click) is not a tap
  position_ = screen;
  down_ = false;
  lifted_ = true;
  // A press taken by an overlay (Clear) is no tap for the game.
  if (!held_) return;
  released_ = true;
  held_ = false;
}

void Input::Clear() {
  BeginFrame();
  controls_.Clear();
  // down_ stays set, so the coming PointerUp still marks lifted_ but not released_.
  held_ = false;
}

// Goes through the same calls as live input, so the listener hears these events too. Codes are
// cast unchecked and must be valid for their kind, as they index arrays.
void Input::Feed(const InputEvent& e) {
  using Kind = InputEvent::Kind;
  switch (e.kind) {
    case Kind::PointerDown:
      PointerDown(e.point);
      break;
    case Kind::PointerMove:
      PointerMove(e.point);
      break;
    case Kind::PointerUp:
      PointerUp(e.point);
      break;
    case Kind::KeyDown:
      controls_.KeyDown(static_cast<Key>(e.code));
      break;
    case Kind::KeyUp:
      controls_.KeyUp(static_cast<Key>(e.code));
      break;
    case Kind::PadDown:
      controls_.PadButtonDown(static_cast<PadButton>(e.code));
      break;
    case Kind::PadUp:
      controls_.PadButtonUp(static_cast<PadButton>(e.code));
      break;
    case Kind::PadAxis:
      controls_.PadAxisMoved(static_cast<PadAxis>(e.code), e.value);
      break;
    case Kind::PadAttached:
      controls_.PadAttached();
      break;
    case Kind::PadDetached:
      controls_.PadDetached();
      break;
  }
}

void Input::SetListener(InputListener listener) {
  // Copied here, then moved on: each side reports its own events.
  listener_ = listener;
  controls_.SetListener(std::move(listener));
}

TouchPhase Input::FirstTouchPhase() const {
  // A tap that starts and ends within one frame reads as Began.
  if (pressed_) return TouchPhase::Began;
  if (released_) return TouchPhase::Ended;
  return moved_ ? TouchPhase::Moved : TouchPhase::Stationary;
}

}  // namespace upshot

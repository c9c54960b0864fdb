#pragma once
// Pointer input from mouse and touch alike. A backend (SDL events, a script, a test) feeds it
// before each frame; the game reads it during the frame. Positions are screen pixels with the
// origin at the bottom-left corner and y pointing up.

#include "platform/common/math.h"

namespace upshot {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

class Input {
 public:
  // Fed by backends.
  /// Forgets the previous frame's presses, releases and movement; call before feeding a frame.
  void BeginFrame();
  void PointerDown(Vec2 screen);
  void PointerMove(Vec2 screen);
  void PointerUp(Vec2 screen);
  /// Takes the whole frame's pointer input away (an overlay covering the game keeps it): no
  /// press, release or hold is seen this frame, and a press in progress is dropped.
  void Clear();

  // Read by the game.
  bool PointerPressed() const { return pressed_; }    ///< the primary pointer went down this frame
  bool PointerReleased() const { return released_; }  ///< it went up this frame
  bool PointerHeld() const { return held_; }
  Vec2 PointerPosition() const { return position_; }
  /// Fingers on the screen; a held mouse button counts as one.
  int TouchCount() const { return held_ || released_ ? 1 : 0; }
  /// The phase of the first touch; meaningful while TouchCount() > 0.
  TouchPhase FirstTouchPhase() const;

 private:
  bool pressed_ = false, released_ = false, held_ = false, moved_ = false;
  Vec2 position_;
};

}  // namespace upshot

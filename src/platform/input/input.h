#pragma once
// Pointer input from mouse and touch alike, the few keys the game knows and the window's state.
// A backend (SDL events, a script, a test) feeds it before each frame; the game reads it during
// the frame. Positions are screen pixels with the origin at the bottom-left corner and y up.

#include "platform/common/math.h"
#include "platform/input/controls.h"
#include "platform/input/input_event.h"

namespace upshot {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// Keys by what they mean to the game, whatever device sends them.
enum class InputKey {
  Back,  ///< Escape on a keyboard, the back key of a phone
};

class Input {
 public:
  // Fed by backends.
  /// Forgets the previous frame's presses, releases and movement (the controls' too); call
  /// before feeding a frame.
  void BeginFrame();
  void PointerDown(Vec2 screen);
  void PointerMove(Vec2 screen);
  void PointerUp(Vec2 screen);
  /// Takes the whole frame's input away (an overlay covering the game keeps it): no pointer
  /// press, release or hold is seen this frame and a press in progress is dropped for the
  /// game (its release is no tap); the keys and the pad are cleared the same way
  /// (Controls::Clear). Read before clearing, PointerLifted() still shows that press's release.
  void Clear();
  void KeyDown(InputKey key);
  /// The window lost the player's attention (it lost the focus or was minimized).
  void WindowLeft() { windowLeft_ = true; }
  void SetWindowMinimized(bool minimized) { minimized_ = minimized; }

  /// Feeds one recorded event (pointer, key, button, axis or plug change).
  void Feed(const InputEvent& event);
  /// Told of every pointer and control event fed from now on (empty: nobody).
  void SetListener(InputListener listener);

  /// Keyboard and gamepad, fed and read beside the pointer.
  Controls& GetControls() { return controls_; }
  const Controls& GetControls() const { return controls_; }

  // Read by the game.
  bool PointerPressed() const { return pressed_; }    ///< the primary pointer went down this frame
  bool PointerReleased() const { return released_; }  ///< it went up this frame
  bool PointerHeld() const { return held_; }
  /// The pointer went up this frame, even from a press the game was not given (Clear): what
  /// an overlay that keeps the input reads, since it cleared its own press a frame before.
  bool PointerLifted() const { return lifted_; }
  Vec2 PointerPosition() const { return position_; }
  /// The pointer moved this frame (a mouse hovering counts).
  bool PointerMoved() const { return moved_; }
  /// Fingers on the screen; a held mouse button counts as one.
  int TouchCount() const { return held_ || released_ ? 1 : 0; }
  /// The phase of the first touch; meaningful while TouchCount() > 0.
  TouchPhase FirstTouchPhase() const;
  /// The key went down this frame (repeats of a held key do not count); Back is also Escape or
  /// a gamepad's east button fed through the controls.
  bool KeyPressed(InputKey key) const {
    return (keysPressed_ & KeyBit(key)) != 0 || (key == InputKey::Back && controls_.BackPressed());
  }
  /// The window was left this frame.
  bool WindowWasLeft() const { return windowLeft_; }
  /// The window is minimized (hidden from the player) now.
  bool WindowMinimized() const { return minimized_; }

 private:
  bool pressed_ = false, released_ = false, held_ = false, moved_ = false;
  bool down_ = false, lifted_ = false;  ///< the pointer itself, whoever took its press
  Vec2 position_;
  Controls controls_;
  InputListener listener_;
  static constexpr unsigned KeyBit(InputKey key) { return 1u << static_cast<unsigned>(key); }
  unsigned keysPressed_ = 0;
  bool windowLeft_ = false, minimized_ = false;
};

}  // namespace upshot

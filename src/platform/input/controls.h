#pragma once
// Keyboard and gamepad input beside the pointer. A backend (SDL events, a script, a test) feeds
// key, button and axis changes before each frame; the game reads what they mean: an aim that
// is held and released like a finger, a direction that steers it, and menu moves, presses and
// backs. Sticks and triggers keep SDL's conventions: sticks -1..1 with y pointing down,
// triggers 0..1.

#include <array>
#include <optional>
#include <string_view>

#include "platform/common/math.h"
#include "platform/input/input_event.h"

namespace upshot {

enum class Key { Space, Left, Right, Up, Down, A, D, W, S, Tab, Shift, Enter, Escape, kCount };
enum class PadButton {
  South, East, West, North, Back, Start, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight, kCount
};
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, kCount };

/// A focus move asked for in a menu this frame.
enum class MenuMove { None, Next, Previous, Up, Down, Left, Right };

/// Names as scripts write them ("Space", "South", "LeftX"); nullopt for an unknown name.
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);
std::string_view PadButtonName(PadButton button);
std::optional<PadButton> PadButtonFromName(std::string_view name);
std::string_view PadAxisName(PadAxis axis);
std::optional<PadAxis> PadAxisFromName(std::string_view name);

class Controls {
 public:
  /// A stick nearer its centre than this (share of full tilt) is at rest.
  static constexpr float kStickDeadZone = 0.25f;
  /// A stick tilted past this moves the menu focus once, until it comes back inside kStickRest.
  static constexpr float kStickMenuTilt = 0.6f;
  static constexpr float kStickRest = 0.35f;
  /// The right trigger aims once pulled past kTriggerDown and lets go below kTriggerUp, so a
  /// trigger resting near the middle does not flicker.
  static constexpr float kTriggerDown = 0.5f;
  static constexpr float kTriggerUp = 0.3f;
  /// How fast held arrow keys turn the aim, degrees per second of real time (bullet time slows
  /// the game, not the player's hand).
  static constexpr float kKeyTurnDegreesPerSecond = 200;

  // Fed by backends.
  /// Forgets the previous frame's presses and releases; call before feeding a frame.
  void BeginFrame();
  void KeyDown(Key key);
  void KeyUp(Key key);
  void PadButtonDown(PadButton button);
  void PadButtonUp(PadButton button);
  void PadAxisMoved(PadAxis axis, float value);
  /// A gamepad was plugged in / the last one was unplugged. Unplugging lets go of every button
  /// and axis without a release: an aim held on the pad ends without a shot.
  void PadAttached();
  void PadDetached();
  /// Takes the frame's keys and pad away (an overlay covering the game keeps them): no press,
  /// move, back or aim is seen, an aim held is let go without a shot (AimCanceled), and a key
  /// or button held through the overlay counts again only once pressed anew. Sticks keep
  /// their place.
  void Clear();

  // Read by the game.
  bool KeyHeld(Key key) const { return keys_[Index(key)].held; }
  bool KeyPressed(Key key) const { return keys_[Index(key)].pressed; }
  bool PadHeld(PadButton b) const { return buttons_[Index(b)].held; }
  bool PadPressed(PadButton b) const { return buttons_[Index(b)].pressed; }
  float Axis(PadAxis axis) const { return axes_[Index(axis)]; }
  bool PadConnected() const { return padConnected_; }

  /// The aim, held by Space, the south button or the right trigger: it began this frame, it
  /// was let go this frame (fire), or it was dropped without a release this frame (the pad
  /// holding it was unplugged). A press taken by the UI (TakePress) is neither begun nor
  /// released.
  bool AimPressed() const { return aimPressed_ && !taken_; }
  bool AimReleased() const { return aimReleased_ && !taken_; }
  bool AimCanceled() const { return aimCanceled_; }
  bool AimHeld() const { return aimHeld_ && !taken_; }
  /// The aim direction (unit vector, y up) after one frame of steering: the left stick past
  /// its dead zone points it at once; held arrow keys, WASD or the D-pad turn it towards their
  /// direction by at most kKeyTurnDegreesPerSecond × `realSeconds`; otherwise it stays.
  Vec2 SteerAim(Vec2 aim, float realSeconds) const;

  /// The focus move asked for this frame: Tab (Shift+Tab back), the arrow keys, the D-pad or
  /// a stick flick. While an aim is held they steer it instead (Tab still moves).
  MenuMove MenuMovePressed() const;
  /// Enter or the south button went down this frame.
  bool MenuPressPressed() const;
  /// Escape or the east button went down this frame.
  bool BackPressed() const;
  /// The start button went down this frame.
  bool PausePressed() const { return PadPressed(PadButton::Start); }
  /// A key or pad button went down this frame, or a stick was flicked.
  bool AnyPressed() const { return anyPressed_; }
  /// The UI used this frame's press (a focused button was pressed): the aim leaves it alone
  /// until it is let go.
  void TakePress() { taken_ = true; }

  /// Asks for a rumble of the pad (strength 0..1) for `seconds`; the backend plays the last
  /// request of a frame and takes it with TakeRumble.
  void Rumble(float strength, float seconds) { rumble_ = RumbleRequest{strength, seconds}; }
  struct RumbleRequest {
    float strength = 0;
    float seconds = 0;
  };
  std::optional<RumbleRequest> TakeRumble();

  /// Told of every key, button, axis and plug change fed from now on (empty: nobody).
  void SetListener(InputListener listener) { listener_ = std::move(listener); }

 private:
  struct State {
    bool held = false, pressed = false;
  };
  template <class E>
  static constexpr size_t Index(E e) { return static_cast<size_t>(e); }
  void UpdateAim(bool canceled);
  void Tell(InputEvent::Kind kind, int code = 0, float value = 0) const;
  MenuMove StickMove() const;

  std::array<State, static_cast<size_t>(Key::kCount)> keys_{};
  std::array<State, static_cast<size_t>(PadButton::kCount)> buttons_{};
  std::array<float, static_cast<size_t>(PadAxis::kCount)> axes_{};
  bool padConnected_ = false;
  bool triggerHeld_ = false;
  bool aimHeld_ = false, aimPressed_ = false, aimReleased_ = false, aimCanceled_ = false;
  bool taken_ = false;  ///< the UI took the press that began the held aim
  bool anyPressed_ = false;
  bool stickAway_ = false;  ///< the stick is out past kStickMenuTilt since it last rested
  MenuMove stickMove_ = MenuMove::None;
  std::optional<RumbleRequest> rumble_;
  InputListener listener_;
};

}  // namespace upshot

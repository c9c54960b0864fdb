/*
 * Turns raw key, button and axis changes into per-frame answers about aiming and menus. Each
 * feeding call first tells the listener, then updates held and pressed state; those that can start
 * or end an aim finish in UpdateAim, which compares the combined hold with the previous one. Press
 * and release marks pile up until BeginFrame wipes them, so a frame must begin before its events
 * are fed, and the game reads after them.
 */
#include "platform/input/controls.h"

#include <algorithm>
#include <cmath>

namespace upshot {
namespace {

// The order must match the enum: a name's index is cast straight to its Key and back.
constexpr std::array<std::string_view, static_cast<size_t>(Key::kCount)> kKeyNames{
    "Space", "Left", "Right", "Up", "Down", "A", "D", "W", "S", "Tab", "Shift", "Enter", "Escape"};
constexpr std::array<std::string_view, static_cast<size_t>(PadButton::kCount)> kButtonNames{
    "South", "East", "West", "North", "Back", "Start", "LeftShoulder", "RightShoulder",
    "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};
constexpr std::array<std::string_view, static_cast<size_t>(PadAxis::kCount)> kAxisNames{
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

// The match is exact, case included.
template <class E, size_t N>
std::optional<E> FromName(const std::array<std::string_view, N>& names, std::string_view name) {
  for (size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

Vec2 Rotated(Vec2 v, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

std::string_view KeyName(Key key) { return kKeyNames[static_cast<size_t>(key)]; }
std::optional<Key> KeyFromName(std::string_view name) { return FromName<Key>(kKeyNames, name); }
std::string_view PadButtonName(PadButton button) { return kButtonNames[static_cast<size_t>(button)]; }
std::optional<PadButton> PadButtonFromName(std::string_view name) { return FromName<PadButton>(kButtonNames, name); }
std::string_view PadAxisName(PadAxis axis) { return kAxisNames[static_cast<size_t>(axis)]; }
std::optional<PadAxis> PadAxisFromName(std::string_view name) { return FromName<PadAxis>(kAxisNames, name); }

// Only one-frame marks go; held states and axis values carry over.
void Controls::BeginFrame() {
  for (State& k : keys_) k.pressed = false;
  for (State& b : buttons_) b.pressed = false;
  aimPressed_ = aimReleased_ = aimCanceled_ = false;
  // The UI's claim outlasts the frame of the release: aimHeld_ is already false then, but taken_
  // still hides AimReleased, and the next call drops it.
  if (!aimHeld_) taken_ = false;
  anyPressed_ = false;
  stickMove_ = MenuMove::None;
}

void Controls::KeyDown(Key key) {
  // Told before the repeat check, so the listener hears auto-repeats too.
  Tell(InputEvent::Kind::KeyDown, static_cast<int>(key));
  State& k = keys_[Index(key)];
  if (k.held) return;  // auto-repeat
  k.held = k.pressed = true;
  anyPressed_ = true;
  UpdateAim(false);
}

void Controls::KeyUp(Key key) {
  Tell(InputEvent::Kind::KeyUp, static_cast<int>(key));
  // The pressed mark stays, so a key tapped within one frame still counts as pressed.
  keys_[Index(key)].held = false;
  UpdateAim(false);
}

void Controls::PadButtonDown(PadButton button) {
  Tell(InputEvent::Kind::PadDown, static_cast<int>(button));
  State& b = buttons_[Index(button)];
  if (b.held) return;
  b.held = b.pressed = true;
  anyPressed_ = true;
  UpdateAim(false);
}

void Controls::PadButtonUp(PadButton button) {
  Tell(InputEvent::Kind::PadUp, static_cast<int>(button));
  buttons_[Index(button)].held = false;
  UpdateAim(false);
}

void Controls::PadAxisMoved(PadAxis axis, float value) {
  Tell(InputEvent::Kind::PadAxis, static_cast<int>(axis), value);
  axes_[Index(axis)] = std::clamp(value, -1.0f, 1.0f);
  if (axis == PadAxis::RightTrigger) {
    // Two thresholds keep the state steady between them: a pull to 0.5 holds, easing to 0.4
    // changes nothing, 0.3 lets go.
    if (!triggerHeld_ && value >= kTriggerDown) {
      triggerHeld_ = true;
      anyPressed_ = true;
    } else if (triggerHeld_ && value <= kTriggerUp) {
      triggerHeld_ = false;
    }
    UpdateAim(false);
  }
  if (axis == PadAxis::LeftX || axis == PadAxis::LeftY) {
    const Vec2 stick{Axis(PadAxis::LeftX), Axis(PadAxis::LeftY)};
    // One flick gives one move: a tilt to 0.7 sets it, wobbling between 0.4 and 0.7 adds none, and
    // only a return to 0.35 or less arms the next.
    if (!stickAway_ && stick.Length() >= kStickMenuTilt) {
      stickAway_ = true;
      stickMove_ = StickMove();
      anyPressed_ = true;
    } else if (stickAway_ && stick.Length() <= kStickRest) {
      stickAway_ = false;
    }
  }
}

void Controls::PadAttached() {
  Tell(InputEvent::Kind::PadAttached);
  padConnected_ = true;
}

void Controls::PadDetached() {
  Tell(InputEvent::Kind::PadDetached);
  padConnected_ = false;
  for (State& b : buttons_) b = {};
  axes_.fill(0);
  triggerHeld_ = false;
  stickAway_ = false;
  // Runs after the pad's state is emptied. If Space still holds the aim, nothing is canceled.
  UpdateAim(true);
}

void Controls::Clear() {
  // Must come before UpdateAim, since it would wipe the cancel mark set there.
  BeginFrame();
  for (State& k : keys_) k = {};
  for (State& b : buttons_) b = {};
  triggerHeld_ = false;
  UpdateAim(true);
}

void Controls::Tell(InputEvent::Kind kind, int code, float value) const {
  if (listener_) listener_(InputEvent{kind, {}, code, value});
}

void Controls::UpdateAim(bool canceled) {
  // Three sources make one aim: pressing a second while the first is down starts nothing, and only
  // the last one let go ends it.
  const bool held = KeyHeld(Key::Space) || PadHeld(PadButton::South) || triggerHeld_;
  if (held && !aimHeld_) aimPressed_ = true;
  if (!held && aimHeld_) (canceled ? aimCanceled_ : aimReleased_) = true;
  aimHeld_ = held;
}

Vec2 Controls::SteerAim(Vec2 aim, float realSeconds) const {
  // The stick's y points down and the aim's points up, hence the minus.
  const Vec2 stick{Axis(PadAxis::LeftX), -Axis(PadAxis::LeftY)};
  if (stick.Length() > kStickDeadZone) return stick.Normalized();
  auto held = [this](Key a, Key b, PadButton c) { return KeyHeld(a) || KeyHeld(b) || PadHeld(c); };
  // Opposite directions cancel out: Left with Right gives 0, and with no vertical key the aim
  // stays as it was.
  const Vec2 towards{
      static_cast<float>(held(Key::Right, Key::D, PadButton::DpadRight)) -
          static_cast<float>(held(Key::Left, Key::A, PadButton::DpadLeft)),
      static_cast<float>(held(Key::Up, Key::W, PadButton::DpadUp)) -
          static_cast<float>(held(Key::Down, Key::S, PadButton::DpadDown))};
  if (towards.Length() == 0) return aim;
  const Vec2 target = towards.Normalized();
  // The signed angle from aim to target, from their cross and dot products; positive is
  // counterclockwise. Aim (1, 0) with Up held gives 90 degrees, and at 200 degrees per second a
  // 0.1 s frame turns it by 20.
  const float turn = std::atan2(aim.x * target.y - aim.y * target.x, aim.x * target.x + aim.y * target.y);
  const float most = kKeyTurnDegreesPerSecond * kDegToRad * realSeconds;
  return Rotated(aim, std::clamp(turn, -most, most)).Normalized();
}

MenuMove Controls::StickMove() const {
  const float x = Axis(PadAxis::LeftX), y = Axis(PadAxis::LeftY);
  // The larger tilt picks the axis; a tie counts as vertical.
  if (std::fabs(x) > std::fabs(y)) return x > 0 ? MenuMove::Right : MenuMove::Left;
  return y > 0 ? MenuMove::Down : MenuMove::Up;  // the stick's y points down
}

MenuMove Controls::MenuMovePressed() const {
  if (KeyPressed(Key::Tab)) return KeyHeld(Key::Shift) ? MenuMove::Previous : MenuMove::Next;
  // Tests the raw hold, so a press taken by the UI also blocks these moves until it is let go.
  if (aimHeld_) return MenuMove::None;  // the arrows, the D-pad and the stick steer the aim
  if (KeyPressed(Key::Up) || PadPressed(PadButton::DpadUp)) return MenuMove::Up;
  if (KeyPressed(Key::Down) || PadPressed(PadButton::DpadDown)) return MenuMove::Down;
  if (KeyPressed(Key::Left) || PadPressed(PadButton::DpadLeft)) return MenuMove::Left;
  if (KeyPressed(Key::Right) || PadPressed(PadButton::DpadRight)) return MenuMove::Right;
  return stickMove_;
}

bool Controls::MenuPressPressed() const { return KeyPressed(Key::Enter) || PadPressed(PadButton::South); }

bool Controls::BackPressed() const { return KeyPressed(Key::Escape) || PadPressed(PadButton::East); }

std::optional<Controls::RumbleRequest> Controls::TakeRumble() {
  // Copied out before the reset, so a request is handed over once; without one the result is
  // empty.
  std::optional<RumbleRequest> r = rumble_;
  rumble_.reset();
  return r;
}

}  // namespace upshot

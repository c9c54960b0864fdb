/*
 * Translates SDL keyboard and game controller events into calls on Controls, and plays rumble in
 * the other direction. Handle sorts events by type, and three lookup functions turn SDL codes into
 * the engine's own, giving nothing for codes without a counterpart. One controller at a time is in
 * use, held as an open handle with its instance id; Take sets both and Close or an unplug clears
 * them. Open has to run before controller events can arrive, while key events do not depend on it.
 */
#include "platform/backend/sdl_controls.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "platform/common/log.h"
#include "platform/input/controls.h"

namespace upshot {
namespace {

// Matches the keycode, which follows the keyboard layout, rather than the physical key position.
// Left and right Shift merge into one key, as do Return and the keypad's Enter.
std::optional<Key> KeyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_a: return Key::A;
    case SDLK_d: return Key::D;
    case SDLK_w: return Key::W;
    case SDLK_s: return Key::S;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return Key::Shift;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_ESCAPE: return Key::Escape;
    default: return std::nullopt;
  }
}

std::optional<PadButton> ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::South;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::East;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::West;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return std::nullopt;
  }
}

std::optional<PadAxis> AxisOf(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return PadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::RightTrigger;
    default: return std::nullopt;
  }
}

}  // namespace

SdlControls::~SdlControls() { Close(); }

bool SdlControls::Open() {
  if (started_) return true;
  // Rumble is optional: when the haptic subsystem cannot start, the second call tries controllers
  // alone, and only its failure counts.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0 &&
      SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warn("no gamepads: {}", SDL_GetError());
    return false;
  }
  started_ = true;
  return true;
}

// The controller is closed before its subsystem quits. Every field is reset, so a second call,
// such as the destructor's after an explicit Close, does nothing.
void SdlControls::Close() {
  if (pad_) SDL_GameControllerClose(pad_);
  pad_ = nullptr;
  padId_ = -1;
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | (SDL_WasInit(SDL_INIT_HAPTIC) ? SDL_INIT_HAPTIC : 0));
  started_ = false;
}

bool SdlControls::Handle(const SDL_Event& event, Controls& controls) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const std::optional<Key> key = KeyOf(event.key.keysym.sym);
      if (!key) return true;
      // Auto-repeat is dropped here, so holding a key gives a single KeyDown until its release.
      if (event.type == SDL_KEYUP) controls.KeyUp(*key);
      else if (!event.key.repeat) controls.KeyDown(*key);
      return true;
    }
    // In this event `which` is a device index, as Take expects; in the removal, button and axis
    // events it is an instance id.
    case SDL_CONTROLLERDEVICEADDED:
      // The first controller plugged in is the one played with; later ones wait their turn.
      if (!pad_) Take(event.cdevice.which, controls);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (pad_ && event.cdevice.which == padId_) {
        SDL_GameControllerClose(pad_);
        pad_ = nullptr;
        padId_ = -1;
        controls.PadDetached();
        // The next controller still plugged in takes over; its add event is long gone.
        for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
          if (SDL_IsGameController(i) && SDL_JoystickGetDeviceInstanceID(i) != event.cdevice.which) Take(i, controls);
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      if (!FromPadInUse(event.cbutton.which)) return true;
      const std::optional<PadButton> button = ButtonOf(event.cbutton.button);
      if (!button) return true;
      if (event.type == SDL_CONTROLLERBUTTONDOWN) controls.PadButtonDown(*button);
      else controls.PadButtonUp(*button);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      if (!FromPadInUse(event.caxis.which)) return true;
      const std::optional<PadAxis> axis = AxisOf(event.caxis.axis);
      // SDL's range is lopsided, -32768 to 32767: full positive gives 1.0, while -32768 / 32767
      // falls just below -1 and is raised to -1.0. No dead zone is applied here.
      if (axis) controls.PadAxisMoved(*axis, std::max(-1.0f, static_cast<float>(event.caxis.value) / 32767.0f));
      return true;
    }
    default:
      return false;
  }
}

bool SdlControls::FromPadInUse(int32_t instanceId) const {
  // A controller being unplugged first lets go of all it held: no release of the player's, so
  // none of it counts, and the removal that follows drops the aim without a shot.
  return pad_ && instanceId == padId_ && SDL_GameControllerGetAttached(pad_);
}

// Call it only with no controller held, since `pad_` is overwritten. If opening fails, `pad_`
// stays null, so the removal loop goes on to the next device.
void SdlControls::Take(int deviceIndex, Controls& controls) {
  pad_ = SDL_GameControllerOpen(deviceIndex);
  if (!pad_) {
    Log::Warn("cannot open the gamepad: {}", SDL_GetError());
    return;
  }
  // The instance id is kept because device indices shift as controllers come and go.
  padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
  controls.PadAttached();
}

void SdlControls::Frame(Controls& controls) {
  // The request is taken before the controller check, so one made with none plugged in is dropped
  // here.
  const std::optional<Controls::RumbleRequest> rumble = controls.TakeRumble();
  if (!rumble || !pad_) return;
  // Strength 0.5 becomes 32767 of 65535, sent to both motors alike, and 0.25 seconds becomes 250
  // ms; a negative duration counts as zero.
  const auto strength = static_cast<Uint16>(std::clamp(rumble->strength, 0.0f, 1.0f) * 0xFFFF);
  const auto ms = static_cast<Uint32>(std::max(0.0f, rumble->seconds) * 1000);
  SDL_GameControllerRumble(pad_, strength, strength, ms);  // a pad without motors ignores it
}

}  // namespace upshot

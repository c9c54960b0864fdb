#pragma once
// Keyboard keys and game controllers (SDL's game controller API, hot-plugged) turned into the
// engine's Controls, and the controls' rumble requests played on the controller.

#include <cstdint>

union SDL_Event;
struct _SDL_GameController;

namespace upshot {

class Controls;

class SdlControls {
 public:
  SdlControls() = default;
  ~SdlControls();
  SdlControls(const SdlControls&) = delete;
  SdlControls& operator=(const SdlControls&) = delete;

  /// Starts SDL's game controller subsystem; controllers already plugged in arrive as
  /// device-added events. False (the keyboard still works) when it cannot start.
  bool Open();
  void Close();
  /// Feeds `controls` from a key, controller button, axis or plug event; false for any other
  /// event. A key the game does not use is still handled (true) and ignored.
  bool Handle(const SDL_Event& event, Controls& controls);
  /// Plays the frame's rumble request, if any, on the controller in use.
  void Frame(Controls& controls);
  bool HasController() const { return pad_ != nullptr; }

 private:
  /// Opens the controller at SDL's `deviceIndex` as the one played with.
  void Take(int deviceIndex, Controls& controls);
  /// A button or axis event of the controller played with, while it is still plugged in.
  bool FromPadInUse(int32_t instanceId) const;

  /// The controller in use: the first one plugged in, then the next still plugged in.
  _SDL_GameController* pad_ = nullptr;
  int32_t padId_ = -1;                  ///< its joystick instance id
  bool started_ = false;
};

}  // namespace upshot

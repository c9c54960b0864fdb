#pragma once
// The windowed game's start, in the order that puts a picture in front of the player soonest.
// On a software GL driver most of a start is the driver's own: SDL's video takes a few tens of
// ms and the renderer about a tenth of a second, while the game's part (the store, the scene,
// its sprites and the driver's programs for them) is tens of ms more. So the services open, then
// SDL's video starts, the window is made hidden, the moment its renderer
// exists the loading screen's look ("Loading") is drawn and the window shown with it, and only
// then is the first scene loaded and prepared: the player watches the loading screen, never an
// empty window, while that happens.

#include "platform/backend/sdl_backend.h"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace upshot {

class Engine;

/// When a windowed start's steps happened, and what they took.
struct StartTimes {
  using Clock = std::chrono::steady_clock;
  Clock::time_point began;         ///< StartVideo called
  Clock::time_point videoStarted;  ///< SDL's video started and the work beside it done
  Clock::time_point opening;       ///< OpenWindow called: the window is made, hidden
  Clock::time_point rendererMade;  ///< the window's renderer made
  Clock::time_point showing;       ///< the window shown, with its first frame drawn
  Clock::time_point shown;         ///< that frame presented (unset: Run shows the scene's first)
  double firstFrameWorkMs = 0;     ///< that frame's drawing, flushed
  double sceneLoadMs = 0;          ///< the first scene's load and preparation
};

class WindowStart {
 public:
  /// Runs fontconfig's first lookups and `alongside` (may be empty: work that needs no window,
  /// such as opening the store), then starts `backend`'s video. False when either fails;
  /// `*error` says why the video failed and stays empty when `alongside` did (it says why
  /// itself); the video is not started then.
  bool StartVideo(SdlBackend& backend, const std::function<bool()>& alongside, std::string* error);
  /// Opens the window, hidden, and, when `firstScene` opens with the loading screen, loads
  /// "Loading" into `engine` and shows the window with it drawn. False with `*error` set when
  /// the window cannot open.
  bool OpenWindow(SdlBackend& backend, Engine& engine, const WindowOptions& window,
                  std::string_view firstScene, std::string* error);
  /// Loads `scene` and prepares its drawing; its first frame follows (SdlBackend::Run, which
  /// shows the window if OpenWindow did not).
  void LoadFirstScene(SdlBackend& backend, Engine& engine, std::string_view scene);

  const StartTimes& Times() const { return times_; }

 private:
  StartTimes times_;
};

}  // namespace upshot

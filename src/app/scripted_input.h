#pragma once
// Timed input from a JSON script (--script): pointer presses, moves and releases in canvas
// units, keys, gamepad buttons and axes, taps on named UI objects, and click events raised by
// name, and screenshots at given frames. Tests drive whole games with it, and a recorded run
// (--record) is one, wrapped with the seed and the time it ran with; everything is checked
// when the file is loaded, before the game starts.

#include "platform/common/math.h"
#include "platform/input/input_event.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace upshot {

class Engine;

class ScriptedInput {
 public:
  enum class Action { Down, Move, Up, Tap, Hold, Event, Control, Screenshot, WaitFor, Quit };
  /// How long a "hold" keeps the pointer down on its object: 0.1 s, a finger's tap.
  static constexpr uint64_t kHoldFrames = 6;
  /// A point in canvas units, origin top-left; double, so that a recorded pixel survives.
  using CanvasPoint = std::array<double, 2>;
  struct Step {
    uint64_t frame = 0;
    Action action = Action::Down;
    CanvasPoint canvas{};  ///< for Down, Move, Up
    std::string name;      ///< for Tap and Hold: the UI object's name path; for Event: the event's name;
                           ///< for Screenshot: the PNG file; for WaitFor: the object's name path
    InputEvent control;    ///< for Control: the key, button, axis or plug change
  };

  /// Takes the screenshots the script asks for (the picture as the frame begins, before
  /// its input); without one they are skipped.
  std::function<void(const std::string& file)> onScreenshot;
  /// Ends the game after the frame, as if its window were closed ("quit": true).
  std::function<void()> onQuit;

  /// Reads and checks a script; false with a message naming the bad event.
  bool Load(const std::filesystem::path& file, std::string* error);
  /// Parses a script from text (tests).
  bool Parse(const std::string& text, std::string* error);
  /// Feeds the steps due at the frame about to run. A WaitFor step holds the script until its
  /// object shows (active, and a UI object not scaled to nothing): every later step then
  /// comes as many frames later as it waited. A step that cannot be played (a tap on
  /// an object that is not there) ends the script: Failure() then says why.
  void Feed(Engine& engine);
  /// Why the script stopped; empty while it plays.
  const std::string& Failure() const { return failure_; }
  const std::vector<Step>& Steps() const { return steps_; }
  /// A recorded run's seed and start time (its "seed" and "now"); none for a bare event array.
  const std::optional<uint64_t>& Seed() const { return seed_; }
  const std::string& Now() const { return now_; }

  /// Screen pixels (origin bottom-left) of a canvas point (1080 x 1920, origin top-left).
  static Vec2 CanvasToScreen(CanvasPoint canvas, Vec2 screen);
  /// The canvas point of a screen point, which CanvasToScreen turns back into exactly `point`
  /// (a recorded pointer replays to the same pixel, bit for bit).
  static CanvasPoint ScreenToCanvas(Vec2 point, Vec2 screen);

 private:
  bool ParseEvents(const nlohmann::json& events, std::string* error);

  std::vector<Step> steps_;
  std::optional<uint64_t> seed_;
  std::string now_;
  size_t next_ = 0;
  uint64_t waited_ = 0;  // frames the WaitFor steps have held the script so far
  std::optional<std::pair<uint64_t, Vec2>> holdRelease_;  // a Hold's release: its frame and point
  std::string failure_;
};

}  // namespace upshot

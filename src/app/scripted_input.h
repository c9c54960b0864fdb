#pragma once
// Timed input from a JSON script (--script): pointer presses, moves and releases in canvas
// units, taps on named UI objects, and click events raised by name. Tests drive whole games
// with it; everything is checked when the file is loaded, before the game starts.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/common/math.h"

namespace upshot {

class Engine;

class ScriptedInput {
 public:
  enum class Action { Down, Move, Up, Tap, Event };
  struct Step {
    uint64_t frame = 0;
    Action action = Action::Down;
    Vec2 canvas;        ///< for Down, Move, Up: canvas units, origin top-left
    std::string name;   ///< for Tap: the UI object's name path; for Event: the event's name
  };

  /// Reads and checks a script; false with a message naming the bad event.
  bool Load(const std::filesystem::path& file, std::string* error);
  /// Parses a script from text (tests).
  bool Parse(const std::string& text, std::string* error);
  /// Feeds the steps due at the frame about to run. A step that cannot be played (a tap on
  /// an object that is not there) ends the script: Failure() then says why.
  void Feed(Engine& engine);
  /// Why the script stopped; empty while it plays.
  const std::string& Failure() const { return failure_; }
  const std::vector<Step>& Steps() const { return steps_; }

  /// Screen pixels (origin bottom-left) of a canvas point (1080 x 1920, origin top-left).
  static Vec2 CanvasToScreen(Vec2 canvas, Vec2 screen);

 private:
  std::vector<Step> steps_;
  size_t next_ = 0;
  std::string failure_;
};

}  // namespace upshot

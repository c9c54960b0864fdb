#pragma once
// --record: every input of a run, kept with the frame it arrived before, and written at the end
// as a script that --replay (or --script) plays back: the pointer in canvas units, keys, pad
// buttons, axes and plugs, and the click events a script raised, with the run's seed and the
// time its clocks started at.

#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace upshot {

class Engine;
class ScriptedInput;

class RunRecorder {
 public:
  /// Listens to the engine's input from now on; the engine must outlive the recording.
  void Attach(Engine& engine);
  /// Adds the click events `script` raised up to frame `lastFrame` (taps arrive as pointer input).
  void AddScriptEvents(const ScriptedInput& script, uint64_t lastFrame);
  /// Writes {"seed", "now", "events"}; false with `*error` set when the file cannot be written.
  bool Write(const std::filesystem::path& file, uint64_t seed, const std::string& now, std::string* error) const;
  size_t Count() const { return events_.size(); }

 private:
  nlohmann::json events_ = nlohmann::json::array();
};

}  // namespace upshot

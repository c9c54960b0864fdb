#pragma once
// The backend without a window or sound: frames advance by a fixed step, as fast as they can.
// Whole-game tests and benchmarks run here.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace upshot {

class Engine;

class HeadlessBackend {
 public:
  /// Every frame lasts this long, in seconds of real time.
  static constexpr float kStep = 1.0f / 60.0f;

  /// Runs `maxFrames` frames (0 = until RequestQuit()). Each frame: the input's previous frame
  /// is forgotten, `beforeFrame` runs (scripts feed input there; may be empty), the engine
  /// steps by kStep. The screen size stays whatever the engine has.
  void Run(Engine& engine, uint64_t maxFrames, const std::function<void(Engine&)>& beforeFrame);
  /// Ends Run after the current frame; a quit stays requested.
  void RequestQuit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }
  /// Draws the engine of the last Run as it is now with the software renderer and writes it as
  /// a PNG of the engine's screen size. False with `*error` set on failure.
  bool SaveScreenshot(const std::filesystem::path& file, std::string* error = nullptr);
  uint64_t FramesRun() const { return frames_; }

 private:
  Engine* engine_ = nullptr;
  bool quit_ = false;
  uint64_t frames_ = 0;
};

}  // namespace upshot

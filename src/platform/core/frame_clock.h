#pragma once
// The frame clock: game time, scaled and unscaled frame deltas, the time scale and the physics
// step length. All values are seconds and all are settable (tests and bullet time set them).

#include <cstdint>

namespace upshot {

class FrameClock {
 public:
  /// Game time since start: the sum of scaled deltas.
  float Time() const { return time_; }
  float UnscaledTime() const { return unscaledTime_; }
  /// This frame's delta on game time (unscaled delta × time scale).
  float DeltaTime() const { return delta_; }
  float UnscaledDeltaTime() const { return unscaledDelta_; }
  float TimeScale() const { return timeScale_; }
  /// Takes effect from the next frame's delta; 0 pauses game time.
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  /// The length of one physics step on game time.
  float FixedDeltaTime() const { return fixedDelta_; }
  void SetFixedDeltaTime(float seconds);
  /// The physics step length the clock starts with, whatever has been set since.
  static constexpr float DefaultFixedDeltaTime() { return kDefaultFixedDelta; }
  uint64_t FrameCount() const { return frame_; }

  /// Starts a frame that lasted `unscaledDelta` seconds of real time.
  void BeginFrame(float unscaledDelta);

 private:
  float time_ = 0, unscaledTime_ = 0;
  float delta_ = 0, unscaledDelta_ = 0;
  float timeScale_ = 1;
  static constexpr float kDefaultFixedDelta = 0.02f;
  float fixedDelta_ = kDefaultFixedDelta;
  uint64_t frame_ = 0;
};

}  // namespace upshot

// Headless play as the game's own pilot (--autoplay) plays it: one whole attempt at level 1 and
// at level 99 from the start screen, each frame the pilot's input then the engine's frame.
// Only frames of play count (from the run's start to its end), not the start screen before nor
// the idle frames after the finish.
//
// Counters: us_per_play_frame (mean over the attempt's frames of play), x_real_time (60 fps
// frames over the measured frame), play_frames.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/autopilot.h"
#include "platform/audio/audio_device.h"
#include "platform/common/log.h"
#include "platform/core/engine.h"
#include "platform/system/key_value_store.h"
#include "run/game_manager.h"
#include "scenes/scene_registry.h"

namespace upshot {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kMaxFrames = 12000;  ///< a bound for an attempt that never ends

void BM_Play(benchmark::State& state) {
  Log::SetVerbose(false);
  double playSeconds = 0;
  long long playFrames = 0;
  for (auto _ : state) {
    MemoryStore store;
    store.SetInt("MapLevel", static_cast<int>(state.range(0)));
    SilentAudioDevice audio;
    Services services;
    services.store = &store;
    services.audio = &audio;
    Engine engine(services);
    engine.GetRandom().Seed(1);
    RegisterScenes(engine);
    engine.LoadScene("Main");
    Autopilot pilot;
    bool started = false;
    for (int i = 0; i < kMaxFrames; ++i) {
      const auto start = std::chrono::steady_clock::now();
      engine.GetInput().BeginFrame();
      pilot.Feed(engine);
      engine.Step(kFrame);
      const bool playing = GameManager::isStart;
      if (playing || started) {
        playSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++playFrames;
      }
      if (started && !playing) break;
      started = started || playing;
    }
  }
  const double us = playFrames ? playSeconds * 1e6 / static_cast<double>(playFrames) : 0;
  state.counters["us_per_play_frame"] = us;
  state.counters["x_real_time"] = us > 0 ? 1e6 / 60 / us : 0;
  state.counters["play_frames"] = static_cast<double>(playFrames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Play)->Arg(1)->Arg(99)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace upshot

BENCHMARK_MAIN();

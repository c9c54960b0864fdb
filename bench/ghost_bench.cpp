// Ghosts in the "Main" scene as the pilot plays level 1 with both ghosts raced (its own best and a
// friend's, each with its trail and marker):
// - recording: the heap allocations of the frames of steady play (the run's first second, where
//   the run begins, and the frame that ends it are left out), with the recorder's samples taken;
// - drawing: a frame drawn (the racer's placing and SDL's software renderer, offscreen 540 x 960)
//   with the ghosts shown and with them switched off, interleaved; the difference is what the
//   ghosts cost a frame.
//
// Counters: allocs_per_steady_frame, steady_frames, samples (the recording went on),
// recorder_allocs_per_step (its own step alone), frame_us_with_ghosts, frame_us_without,
// ghost_us_per_frame, placing_us_per_frame (the racer's part of it, without the drawing).

#include "app/autopilot.h"
#include "foundation/prefs.h"
#include "foundation/store_keys.h"
#include "platform/audio/audio_device.h"
#include "platform/common/log.h"
#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/system/key_value_store.h"
#include "run/game_manager.h"
#include "run/ghost_racer.h"
#include "run/ghost_recorder.h"
#include "scenes/scene_registry.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "allocation_counter.h"

namespace upshot {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kMaxFrames = 20000;   ///< a bound for a pilot that never gets to play
constexpr int kSettleFrames = 60;   ///< the run's start, left out of the steady frames
constexpr int kSteadyFrames = 400;  ///< steady frames counted (level 1 is won in about 760)
constexpr int kDrawFrames = 20;     ///< frames drawn each way per round

/// A ghost of level 1 that climbs beside the character for a minute.
GhostRun ClimbingGhost(float side, int centiseconds) {
  GhostRun run;
  run.target.level = 1;
  run.centiseconds = centiseconds;
  for (int i = 0; i < 3000; ++i) {
    const float t = static_cast<float>(i) * 0.02f;
    run.positions.push_back({side + std::sin(t), -6.0f + 2.5f * t});
  }
  return run;
}

struct Fixture {
  MemoryStore store;
  SilentAudioDevice audio;
  Services services;
  std::unique_ptr<Engine> engine;
  Autopilot pilot;

  Fixture() {
    Log::SetVerbose(false);
    store.SetInt("MapLevel", 1);
    store.SetString(GhostRecorder::LevelKey(1), ghost_form::ToText(ClimbingGhost(-1.5f, 6000)));
    GhostRacer::shared = ClimbingGhost(1.5f, 5500);
    services.store = &store;
    services.audio = &audio;
    engine = std::make_unique<Engine>(services);
    engine->GetRandom().Seed(1);
    RegisterScenes(*engine);
    engine->LoadScene("Main");
  }
  ~Fixture() { GhostRacer::shared.reset(); }

  /// One frame as the game runs it, the pilot at the controls.
  void Frame() {
    engine->GetInput().BeginFrame();
    pilot.Feed(*engine);
    engine->Step(kFrame);
  }
  /// Frames until a run is under way and past its start; false if none began.
  bool IntoRun() {
    int played = 0;
    for (int i = 0; i < kMaxFrames && played < kSettleFrames; ++i) {
      Frame();
      played = GameManager::InRun() ? played + 1 : 0;
    }
    return played >= kSettleFrames;
  }
};

void BM_GhostRecording(benchmark::State& state) {
  long long allocs = 0, steady = 0, samples = 0, recorderAllocs = 0, recorderSteps = 0;
  for (auto _ : state) {
    Fixture f;
    if (!f.IntoRun()) {
      state.SkipWithError("the pilot never started a run");
      return;
    }
    const GhostRecorder* recorder = GhostRecorder::Instance();
    for (int i = 0; i < kSteadyFrames && GameManager::InRun(); ++i) {
      const long long before = bench::allocations;
      f.Frame();
      // The frame that ends the run (its finish or defeat) is not steady play.
      if (!GameManager::InRun()) break;
      allocs += bench::allocations - before;
      ++steady;
    }
    samples += recorder ? static_cast<long long>(recorder->Samples().size()) : 0;
    // The recorder's own step alone, in the run still under way (each takes a sample).
    if (GhostRecorder* r = GhostRecorder::Instance(); r && GameManager::InRun()) {
      const long long before = bench::allocations;
      for (int i = 0; i < kSteadyFrames; ++i) r->OnPhysicsStep();
      recorderAllocs += bench::allocations - before;
      recorderSteps += kSteadyFrames;
    }
  }
  state.counters["recorder_allocs_per_step"] =
      recorderSteps ? static_cast<double>(recorderAllocs) / static_cast<double>(recorderSteps) : -1;
  const auto n = static_cast<double>(state.iterations());
  state.counters["allocs_per_steady_frame"] =
      steady ? static_cast<double>(allocs) / static_cast<double>(steady) : -1;
  state.counters["steady_frames"] = static_cast<double>(steady) / n;
  state.counters["samples"] = static_cast<double>(samples) / n;
}
BENCHMARK(BM_GhostRecording)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_GhostDrawing(benchmark::State& state) {
  Fixture f;
  std::string error;
  std::unique_ptr<Renderer> renderer = Renderer::Offscreen(540, 960, &error);
  if (!renderer || !f.IntoRun() || !GhostRacer::Instance()) {
    state.SkipWithError(renderer ? "the pilot never started a run" : error.c_str());
    return;
  }
  GhostRacer& racer = *GhostRacer::Instance();
  using Clock = std::chrono::steady_clock;
  // The ghosts' part of a frame: placed (as each frame does) and drawn.
  auto draw = [&](bool ghosts) {
    Prefs::SetInt(StoreKey::Ghosts.name, ghosts ? 1 : 0);
    racer.OnLateFrame();
    renderer->Draw(*f.engine);  // warmed: the switch's first frame is not timed
    const auto start = Clock::now();
    for (int i = 0; i < kDrawFrames; ++i) {
      racer.OnLateFrame();
      renderer->Draw(*f.engine);
    }
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kDrawFrames;
  };
  double with = 0, without = 0, placing = 0;
  std::vector<double> differences;
  bool shown = true;
  for (auto _ : state) {
    const double on = draw(true);
    shown = shown && racer.OwnShown() && racer.RivalShown();
    // The racer's placing alone (both ghosts, their trails and markers).
    const auto start = Clock::now();
    for (int i = 0; i < kDrawFrames; ++i) racer.OnLateFrame();
    placing += std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kDrawFrames;
    const double off = draw(false);
    with += on;
    without += off;
    differences.push_back(on - off);
  }
  if (!shown) state.SkipWithError("the ghosts were not shown");
  const auto n = static_cast<double>(state.iterations());
  state.counters["frame_us_with_ghosts"] = with / n;
  state.counters["frame_us_without"] = without / n;
  // The median of the rounds' differences: a busy machine's stalls fall on either side.
  std::nth_element(differences.begin(), differences.begin() + static_cast<long>(differences.size() / 2),
                   differences.end());
  state.counters["ghost_us_per_frame"] = differences.empty() ? 0 : differences[differences.size() / 2];
  state.counters["placing_us_per_frame"] = placing / n;
}
BENCHMARK(BM_GhostDrawing)->Unit(benchmark::kMillisecond)->Iterations(101);

}  // namespace
}  // namespace upshot

BENCHMARK_MAIN();

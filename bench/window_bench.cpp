// The start of a windowed run as a player sees it: the window opens, the "Main" scene loads
// (with its textures prepared), the start screen shows, the built-in pilot presses play and
// the run's first frames follow, each frame input, the engine's frame, drawing and presenting.
// It needs a display: scripts/bench runs it under Xvfb; without one it reports an error.
//
// Counters (milliseconds unless said): first_presented_frame (from opening the window to the
// first frame on screen), first_presented_from_start (from the program's start, taken at its
// static initialisation, to the same), first_frame_work (that frame's own work, its drawing
// flushed), scene_load (the main thread's scene load with its texture
// preparation), slowest_frame_first_40, frames_over_16_7ms_first_40 (of the first 40 frames
// after the window opens) and the same two for the first 40 frames of the run (run_...). A
// frame's time is its work (input, engine frame, drawing) up to presenting, which waits for
// the display's refresh.

#include "app/autopilot.h"
#include "platform/audio/audio_device.h"
#include "platform/backend/sdl_backend.h"
#include "platform/common/log.h"
#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/system/heap_tuning.h"
#include "platform/system/key_value_store.h"
#include "run/game_manager.h"
#include "scenes/scene_registry.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace upshot {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWatchedFrames = 40;
constexpr double kFrameBudgetMs = 1000.0 / 60;
constexpr int kMaxFrames = 1200;  ///< a bound for a pilot that never presses play

/// As near the process's start as the program itself can read a clock.
const Clock::time_point programStart = Clock::now();

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// The slowest of a run of frames and how many went over a 60 Hz frame.
struct FrameWatch {
  int seen = 0, over = 0;
  double slowest = 0;
  void Add(double ms) {
    if (seen >= kWatchedFrames) return;
    ++seen;
    slowest = std::max(slowest, ms);
    if (ms > kFrameBudgetMs) ++over;
  }
};

void BM_WindowStart(benchmark::State& state) {
  ReturnLargeBlocksWhenFreed();  // as the game does first thing
  Log::SetVerbose(false);
  double firstPresented = 0, firstFromStart = 0, firstWork = 0, sceneLoad = 0;
  bool first = true;  // only the process's very first window counts from its start
  FrameWatch launch, run;
  for (auto _ : state) {
    MemoryStore store;
    SdlAudioDevice audio;
    Services services;
    services.store = &store;
    services.audio = &audio;
    const auto opened = Clock::now();
    SdlBackend backend;
    WindowOptions window;
    std::string error;
    if (!backend.Open(window, &error)) {
      state.SkipWithError(("no window (run it under Xvfb): " + error).c_str());
      return;
    }
    Engine engine(services);
    engine.GetRandom().Seed(1);
    RegisterScenes(engine);
    engine.SetScreenSize(backend.DrawableSize());
    Renderer& renderer = *backend.GetRenderer();
    const auto loadStart = Clock::now();
    engine.LoadScene("Main");
    renderer.PrepareScene(engine);
    sceneLoad = MsSince(loadStart);

    Autopilot pilot;
    launch = {};
    run = {};
    for (int i = 0; i < kMaxFrames && run.seen < kWatchedFrames; ++i) {
      const auto start = Clock::now();
      engine.GetInput().BeginFrame();
      pilot.Feed(engine);
      engine.SetScreenSize(backend.DrawableSize());
      engine.Step(1.0f / 60);
      renderer.Draw(engine);
      // The frame's work, its queued drawing flushed; presenting then waits for the refresh.
      if (renderer.Native()) SDL_RenderFlush(renderer.Native());
      const double ms = MsSince(start);
      renderer.Present();
      if (i == 0) {
        firstPresented = MsSince(opened);
        firstWork = ms;
        if (first) firstFromStart = MsSince(programStart);
        first = false;
      }
      launch.Add(ms);
      if (GameManager::InRun()) run.Add(ms);
    }
  }
  state.counters["first_presented_frame"] = firstPresented;
  state.counters["first_presented_from_start"] = firstFromStart;
  state.counters["first_frame_work"] = firstWork;
  state.counters["scene_load"] = sceneLoad;
  state.counters["slowest_frame_first_40"] = launch.slowest;
  state.counters["frames_over_16_7ms_first_40"] = launch.over;
  state.counters["run_slowest_frame_first_40"] = run.slowest;
  state.counters["run_frames_over_16_7ms_first_40"] = run.over;
}
BENCHMARK(BM_WindowStart)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace upshot

BENCHMARK_MAIN();

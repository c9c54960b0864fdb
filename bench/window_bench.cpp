// The start of a windowed run as a player sees it, in the game's own start order (WindowStart):
// SDL's video starts while the work that needs no window runs beside it, the window is made
// hidden, the loading screen's look is drawn and the window shown with it, the "Main" scene
// loads (with its textures prepared), the start screen shows, the built-in pilot presses play
// and the run's first frames follow, each frame input, the engine's frame, drawing and
// presenting. It needs a display: scripts/bench runs it under Xvfb; without one it reports an
// error.
//
// Counters (milliseconds unless said): first_presented_frame (from the window showing to its
// first frame on screen: the window is shown with that frame drawn), window_to_first_frame
// (from making the window, hidden, and its renderer to the same), first_presented_from_start
// (from the program's start, taken at its static initialisation, to the same), first_frame_work
// (that frame's own work, its drawing flushed), scene_load (the main thread's load of "Main"
// with its texture preparation, after that frame), scene_first_frame_work and
// scene_first_presented_from_start (the first frame of "Main", stepped and drawn, and when it
// was on screen), slowest_frame_first_40, frames_over_16_7ms_first_40 (of the first 40 frames
// of "Main") and the same two for the first 40 frames of the run (run_...). A frame's time is
// its work (input, engine frame, drawing) up to presenting, which waits for the display's
// refresh.

#include "app/autopilot.h"
#include "app/window_start.h"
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
#include <optional>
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
  double firstPresented = 0, windowToFirst = 0, firstFromStart = 0, firstWork = 0, sceneLoad = 0;
  double sceneFirstWork = 0, sceneFirstFromStart = 0;
  bool first = true;  // only the process's very first window counts from its start
  FrameWatch launch, run;
  for (auto _ : state) {
    MemoryStore store;
    std::optional<SdlAudioDevice> audio;  // outlives the engine, opened after the first frame
    Services services;
    services.store = &store;
    SdlBackend backend;
    WindowStart start;
    std::string error;
    // The game opens its store and the other services beside the video; a store in memory
    // has nothing to open.
    if (!start.StartVideo(backend, nullptr, &error)) {
      state.SkipWithError(("no video (run it under Xvfb): " + error).c_str());
      return;
    }
    Engine engine(services);
    engine.GetRandom().Seed(1);
    RegisterScenes(engine);
    if (!start.OpenWindow(backend, engine, WindowOptions{}, "Main", &error)) {
      state.SkipWithError(("no window (run it under Xvfb): " + error).c_str());
      return;
    }
    audio.emplace();
    engine.GetServices().audio = &*audio;
    start.LoadFirstScene(backend, engine, "Main");
    const StartTimes& times = start.Times();
    const auto ms = [](Clock::time_point from, Clock::time_point to) {
      return std::chrono::duration<double, std::milli>(to - from).count();
    };
    firstPresented = ms(times.showing, times.shown);
    windowToFirst = ms(times.opening, times.shown);
    if (first) firstFromStart = ms(programStart, times.shown);
    firstWork = times.firstFrameWorkMs;
    sceneLoad = times.sceneLoadMs;
    Renderer& renderer = *backend.GetRenderer();

    Autopilot pilot;
    launch = {};
    run = {};
    for (int i = 0; i < kMaxFrames && run.seen < kWatchedFrames; ++i) {
      const auto frameStart = Clock::now();
      engine.GetInput().BeginFrame();
      pilot.Feed(engine);
      engine.SetScreenSize(backend.DrawableSize());
      engine.Step(1.0f / 60);
      renderer.Draw(engine);
      // The frame's work, its queued drawing flushed; presenting then waits for the refresh.
      if (renderer.Native()) SDL_RenderFlush(renderer.Native());
      const double frameMs = MsSince(frameStart);
      backend.Show();
      renderer.Present();
      if (i == 0) {
        sceneFirstWork = frameMs;
        if (first) sceneFirstFromStart = MsSince(programStart);
      }
      launch.Add(frameMs);
      if (GameManager::InRun()) run.Add(frameMs);
    }
    first = false;
  }
  state.counters["first_presented_frame"] = firstPresented;
  state.counters["window_to_first_frame"] = windowToFirst;
  state.counters["first_presented_from_start"] = firstFromStart;
  state.counters["first_frame_work"] = firstWork;
  state.counters["scene_load"] = sceneLoad;
  state.counters["scene_first_frame_work"] = sceneFirstWork;
  state.counters["scene_first_presented_from_start"] = sceneFirstFromStart;
  state.counters["slowest_frame_first_40"] = launch.slowest;
  state.counters["frames_over_16_7ms_first_40"] = launch.over;
  state.counters["run_slowest_frame_first_40"] = run.slowest;
  state.counters["run_frames_over_16_7ms_first_40"] = run.over;
}
BENCHMARK(BM_WindowStart)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace upshot

BENCHMARK_MAIN();

// Headless play as the game's own pilot (--autoplay) plays it, with the simulated advert network
// as a headless run has it: a fixed number of frames of play
// from an ordinary level (1, 11, 31, 51, 99, 499) and from the boss (100), going on through the
// attempts and levels the pilot reaches. Only frames of play count (the run started and not
// over), not the start screen, the settlements or the loading between them.
//
// Each frame is timed in two parts: the pilot reading the scene and choosing its input, and the
// game's frame (controls, logic, physics, hooks). Beside the game's frame, the floor: every
// kWindow frames the game's Box2D world is copied into a bare b2World, which then makes the
// steps (count and lengths) the game made over the window before; its time per frame is what the
// solver alone costs for that world.
//
// Counters: us_per_play_frame (game and pilot), x_real_time (60 fps frames over it),
// game_us_per_frame and pilot_us_per_frame, floor_us_per_frame, game_per_floor,
// allocs_per_play_frame (heap allocations in frames of play), allocs_per_steady_frame (the same
// without the frames that end an attempt, whose win or defeat is one store commit with the
// ghost's text and the settlement's screen), allocs_per_attempt_end, attempts_ended,
// steps_per_frame, play_frames.

#include "app/autopilot.h"
#include "platform/ads/simulated_ads_sdk.h"
#include "platform/audio/audio_device.h"
#include "platform/common/log.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/system/key_value_store.h"
#include "run/game_manager.h"
#include "scenes/scene_registry.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "allocation_counter.h"
#include "bare_world.h"

namespace upshot {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kPlayFrames = 3000;  ///< frames of play measured per level
constexpr int kMaxFrames = 60000;  ///< a bound for a pilot that never gets to play
constexpr int kWindow = 60;        ///< frames between copies of the world for the floor
constexpr int kBossLevel = 100;

/// Records the length of each of the game's physics steps.
class StepLog final : public PhysicsWorld::StepProbe {
 public:
  StepLog() { steps.reserve(kWindow * 64); }
  void BeforeSolverStep(float seconds) override {
    if (recording && steps.size() < steps.capacity()) steps.push_back(seconds);
  }
  void AfterSolverStep() override {}
  std::vector<float> steps;
  bool recording = false;
};

/// The scene's run's phase; Ready without one.
RunPhase Phase() {
  const RunState* run = GameManager::SceneRun();
  return run ? run->Phase() : RunPhase::Ready;
}

using Clock = std::chrono::steady_clock;
double Micro(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::micro>(b - a).count();
}

void BM_Play(benchmark::State& state) {
  Log::SetVerbose(false);
  double gameUs = 0, pilotUs = 0, floorUs = 0;
  long long playFrames = 0, floorFrames = 0, allocs = 0, steps = 0, ends = 0, endAllocs = 0;
  for (auto _ : state) {
    MemoryStore store;
    store.SetInt("MapLevel", static_cast<int>(state.range(0)));
    SilentAudioDevice audio;
    // The advert network as a headless run has it: the defeat's and the settlements' screens
    // wait on its offers, and its adverts close by themselves.
    SimulatedAdsConfig ads;
    ads.virtualTime = true;
    ads.overlay.closesBySelf = true;
    SimulatedAdsSdk network(ads);
    Services services;
    services.store = &store;
    services.audio = &audio;
    services.ads = &network;
    services.overlay = &network;
    Engine engine(services);
    engine.GetRandom().Seed(1);
    RegisterScenes(engine);
    engine.LoadScene("Main");
    Autopilot pilot;
    StepLog log;
    int played = 0, windowFrames = 0;
    for (int i = 0; i < kMaxFrames && played < kPlayFrames; ++i) {
      PhysicsWorld& physics = engine.Physics();
      physics.SetStepProbe(&log);  // the boss scene's load makes a new world
      const bool playing = GameManager::InRun();
      if (playing && windowFrames == kWindow) {
        // The floor for the window now starting, from the steps of the one just ended: the
        // game's objects are all alive while the copy steps.
        floorUs += bench::FloorMicroseconds(physics.Solver(), log.steps, PhysicsWorld::kVelocityIterations,
                                            PhysicsWorld::kPositionIterations);
        floorFrames += windowFrames;
        log.steps.clear();
        windowFrames = 0;
      }
      log.recording = playing;
      const long long allocsBefore = bench::allocations;
      const bool running = Phase() == RunPhase::Running;
      const uint64_t stepsBefore = physics.StepCount();
      const auto start = Clock::now();
      engine.GetInput().BeginFrame();
      pilot.Feed(engine);
      const auto fed = Clock::now();
      network.Frame(engine.GetInput(), kFrame, engine.ScreenSize());
      engine.Step(kFrame);
      const auto done = Clock::now();
      // A frame that started in play counts (it may be the one that ends the attempt).
      if (!playing) {
        log.steps.clear();
        windowFrames = 0;
        continue;
      }
      ++played;
      ++windowFrames;
      pilotUs += Micro(start, fed);
      gameUs += Micro(fed, done);
      const long long made = bench::allocations - allocsBefore;
      allocs += made;
      // Won or lost in this frame: the outcome's store commit, the ghost's text, the screens.
      if (running && Phase() != RunPhase::Running) {
        ++ends;
        endAllocs += made;
      }
      steps += static_cast<long long>(engine.Physics().StepCount() - stepsBefore);
    }
    engine.Physics().SetStepProbe(nullptr);
    playFrames += played;
  }
  auto per = [&](double total, long long n) { return n ? total / static_cast<double>(n) : 0.0; };
  const double game = per(gameUs, playFrames), pilot = per(pilotUs, playFrames),
               floor = per(floorUs, floorFrames);
  state.counters["us_per_play_frame"] = game + pilot;
  state.counters["x_real_time"] = game + pilot > 0 ? 1e6 / 60 / (game + pilot) : 0;
  state.counters["game_us_per_frame"] = game;
  state.counters["pilot_us_per_frame"] = pilot;
  state.counters["floor_us_per_frame"] = floor;
  state.counters["game_per_floor"] = floor > 0 ? game / floor : 0;
  state.counters["allocs_per_play_frame"] = per(static_cast<double>(allocs), playFrames);
  state.counters["allocs_per_steady_frame"] = per(static_cast<double>(allocs - endAllocs), playFrames - ends);
  state.counters["allocs_per_attempt_end"] = per(static_cast<double>(endAllocs), ends);
  state.counters["attempts_ended"] =
      per(static_cast<double>(ends), static_cast<long long>(state.iterations()));
  state.counters["steps_per_frame"] = per(static_cast<double>(steps), playFrames);
  state.counters["play_frames"] =
      per(static_cast<double>(playFrames), static_cast<long long>(state.iterations()));
}
BENCHMARK(BM_Play)
    ->ArgName("level")
    ->Arg(1)
    ->Arg(11)
    ->Arg(31)
    ->Arg(51)
    ->Arg(99)
    ->Arg(499)
    ->Arg(kBossLevel)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace upshot

BENCHMARK_MAIN();

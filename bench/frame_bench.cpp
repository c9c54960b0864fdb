// The cost of one headless frame of the "Main" scene in steady play, at level 1 (11 rows) and
// level 100 (110 rows, every obstacle kind), with every batch laid out at once. The character
// plays a fixed cycle: it hangs in bullet time for a few frames (the physics then runs on a
// tenth of its step, as it does for the rest of the process after the first bullet time), fires,
// flies, and is put back in the middle of the level, while coins are scattered around it.
//
// Counters: median_us and p99_us per frame; allocs_per_frame (heap allocations, the goal is 0),
// split into allocs_per_quiet_frame and allocs_per_input_frame (frames where the pointer goes
// down or up); physics_steps_per_frame; frame_per_physics, the frames' time over the time Box2D's
// own step took inside those same frames (timed by a probe around it), so that it shows what
// the engine and the game add to the solver in real play.

#include "foundation/pool_manager.h"
#include "level/obstacle_manager.h"
#include "platform/audio/audio_device.h"
#include "platform/common/log.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/tweens.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/system/key_value_store.h"
#include "run/game_manager.h"
#include "run/magma.h"
#include "run/player.h"
#include "scenes/main_templates.h"
#include "scenes/scene_registry.h"
#include "screens/ui_main_panel.h"
#include "screens/ui_mrg.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "allocation_counter.h"

namespace upshot {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kCycle = 40;  ///< frames of one aim-fire-fly cycle
constexpr int kHold = 6;    ///< frames of it in bullet time
constexpr int kCoinsPerCycle = 4;
constexpr int kRelayEvery = 50;  ///< cycles after which the level is laid out afresh (untimed)

/// The "Main" scene at a level, mid-run, with every batch spawned.
struct Game {
  MemoryStore store;
  SilentAudioDevice audio;
  std::unique_ptr<Engine> engine;
  int level;
  int frame = 0;

  explicit Game(int mapLevel) : level(mapLevel) {
    Log::SetVerbose(false);
    store.SetInt("MapLevel", mapLevel);
    Services services;
    services.store = &store;
    services.audio = &audio;
    engine = std::make_unique<Engine>(services);
    engine->GetRandom().Seed(42);
    RegisterScenes(*engine);
    engine->LoadScene("Main");
    Step(3);
    StartRun();
    LayOut();
    // A few cycles so that pools, routines and tweens reach their working sizes.
    for (int i = 0; i < 6 * kCycle; ++i) PlayFrame();
  }

  Player& Character() const { return *GameManager::Instance()->player; }
  /// Through the registry: the hidden HUD is not found by its own Instance() before it shows.
  UIMainPanel& Hud() const { return *engine->FindComponent<UIMrg>()->Get<UIMainPanel>(); }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      engine->GetInput().BeginFrame();
      engine->Step(kFrame);
    }
  }

  /// What the play button and the first-jump hint do; done directly, because at level 100 the
  /// play button would load the boss scene instead.
  void StartRun() {
    // The loading screen would hand over to the start screen (and a new day's sign-in) two
    // seconds in, over the run: it ends here instead.
    if (SceneObject* loading = engine->ActiveScene()->Find("Canvas/LoadingPanel")) {
      Tweens::KillTweensOf(*loading);
      loading->SetActive(false);
    }
    if (SceneObject* begin = engine->ActiveScene()->Find("Canvas/BeginPanel")) begin->SetActive(false);
    Hud().Active();
    Character().SetReady();
    Hud().HideJumpPanel();
    Step(2);
    // The magma stays put far below: the benchmark measures play, not its end.
    GameManager::Instance()->magma->verticalSpeed = 0;
  }

  void LayOut() {
    ObstacleManager& rows = *ObstacleManager::Instance();
    rows.Reload();
    while (rows.waveCount > 0) rows.SpawnObstacle();
  }

  float MiddleOfLevel() const { return (10 + ObstacleManager::Instance()->beginPositionY) / 2; }

  /// One frame of the cycle; true when the pointer went down or up in it.
  bool PlayFrame() {
    Input& input = engine->GetInput();
    input.BeginFrame();
    const int phase = frame % kCycle;
    Player& p = Character();
    const Vec3 below = p.GetTransform().Position() + Vec3{0.6f, -3, 0};
    const Vec2 pointer = engine->MainCamera()->WorldToScreenPoint(below).xy();
    bool inputFrame = false;
    if (phase == 0) {
      Reset(p);
      input.PointerDown(pointer);
      inputFrame = true;
    } else if (phase < kHold) {
      input.PointerMove(pointer);
    } else if (phase == kHold) {
      input.PointerUp(pointer);
      inputFrame = true;
    }
    engine->Step(kFrame);
    ++frame;
    return inputFrame;
  }

  /// Back to the middle of the level with bullets and health, and coins scattered around it.
  void Reset(Player& p) {
    const Vec3 at{0, MiddleOfLevel(), 0};
    p.GetTransform().SetPosition(at);
    if (p.rig) p.rig->SetVelocity({0, 0});
    p.isInvincible = true;
    Hud().BulletRecovery(true);
    Hud().HealthRecovery(true);
    for (int i = 0; i < kCoinsPerCycle; ++i)
      PoolManager::GetPreparedObject(&Templates().coin,
                                     at + Vec3{-3.0f + 2.0f * static_cast<float>(i), 2.5f, 0});
  }
};

/// Sums the time Box2D's step takes inside the timed frames.
class SolverClock final : public PhysicsWorld::StepProbe {
 public:
  void BeforeSolverStep(float) override { start_ = std::chrono::steady_clock::now(); }
  void AfterSolverStep() override {
    total_ += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start_).count();
  }
  double TotalMicroseconds() const { return total_; }

 private:
  std::chrono::steady_clock::time_point start_;
  double total_ = 0;
};

/// Counts and percentiles of frame costs without allocating while timed.
class FrameTimes {
 public:
  FrameTimes() { samples_.reserve(1 << 21); }
  void Add(double microseconds) {
    if (samples_.size() < samples_.capacity()) samples_.push_back(static_cast<float>(microseconds));
  }
  void Report(benchmark::State& state) {
    if (samples_.empty()) return;
    std::sort(samples_.begin(), samples_.end());
    state.counters["median_us"] = samples_[samples_.size() / 2];
    state.counters["p99_us"] = samples_[std::min(samples_.size() - 1, samples_.size() * 99 / 100)];
  }

 private:
  std::vector<float> samples_;
};

void BM_Frame(benchmark::State& state) {
  Game game(static_cast<int>(state.range(0)));
  FrameTimes times;
  PhysicsWorld& physics = game.engine->Physics();
  const uint64_t stepsBefore = physics.StepCount();
  SolverClock solver;
  physics.SetStepProbe(&solver);
  double frameTotal = 0;
  long long quiet = 0, inputs = 0, quietAllocs = 0, inputAllocs = 0;
  for (auto _ : state) {
    if (game.frame % (kCycle * kRelayEvery) == 0) {
      // Broken blocks would thin the level out over a long run; the relayout is not play.
      state.PauseTiming();
      game.LayOut();
      state.ResumeTiming();
    }
    const long long before = bench::allocations;
    const auto start = std::chrono::steady_clock::now();
    const bool input = game.PlayFrame();
    const double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    times.Add(us);
    frameTotal += us;
    (input ? inputs : quiet) += 1;
    (input ? inputAllocs : quietAllocs) += bench::allocations - before;
  }
  physics.SetStepProbe(nullptr);
  times.Report(state);
  if (solver.TotalMicroseconds() > 0)
    state.counters["frame_per_physics"] = frameTotal / solver.TotalMicroseconds();
  auto per = [](long long a, long long n) {
    return n ? static_cast<double>(a) / static_cast<double>(n) : 0.0;
  };
  state.counters["allocs_per_frame"] = per(quietAllocs + inputAllocs, quiet + inputs);
  state.counters["allocs_per_quiet_frame"] = per(quietAllocs, quiet);
  state.counters["allocs_per_input_frame"] = per(inputAllocs, inputs);
  state.counters["physics_steps_per_frame"] = benchmark::Counter(
      static_cast<double>(physics.StepCount() - stepsBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Frame)->Arg(1)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace upshot

BENCHMARK_MAIN();

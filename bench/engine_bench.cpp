// The engine's steady-state costs: handing out pooled copies, an empty frame with many active
// objects, and many routines waiting. Each reports the heap allocations per iteration, which
// must be zero once the scene is warm.

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "foundation/common.h"
#include "foundation/pool_manager.h"
#include "foundation/store_keys.h"
#include "platform/core/engine.h"
#include "platform/system/clocks.h"
#include "platform/system/key_value_store.h"

namespace upshot {
namespace {

struct Ticker : Component {
  int frames = 0;
  void OnFrame() override { ++frames; }
};

struct Sleeper : Component {
  Routine Sleep() {
    for (;;) co_await Wait(1000.0f);
  }
};

class Fixture {
 public:
  explicit Fixture(Engine::SceneBuilder builder) : engine_(Services{&store_}) {
    engine_.RegisterScene("Bench", std::move(builder));
    engine_.LoadScene("Bench");
    for (int i = 0; i < 3; ++i) engine_.Step(1.0f / 60);  // warm: first frames and growth done
  }
  Engine& engine() { return engine_; }

 private:
  MemoryStore store_;
  Engine engine_;
};

void PoolHandOut(benchmark::State& state) {
  static const Template effect{"Effect", nullptr};
  Fixture f([](Scene& scene) {
    auto& pools = scene.CreateObject("Pools").AddComponent<PoolManager>();
    pools.VFXPools.emplace_back(&effect, 64);
  });
  for (int i = 0; i < 64; ++i) PoolManager::GetPreparedObject(&effect)->SetActive(false);
  bench::AllocationCounter count(state, "allocs_per_iter");
  for (auto _ : state) {
    SceneObject* copy = PoolManager::GetPreparedObject(&effect, {1, 2, 0});
    copy->SetActive(false);  // released in the order handed out: the pool never grows
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(PoolHandOut);

void EmptyFrameThousandObjects(benchmark::State& state) {
  Fixture f([](Scene& scene) {
    for (int i = 0; i < 1000; ++i) scene.CreateObject("Object").AddComponent<Ticker>();
  });
  bench::AllocationCounter count(state, "allocs_per_iter");
  for (auto _ : state) f.engine().Step(1.0f / 60);
}
BENCHMARK(EmptyFrameThousandObjects);

void FrameThousandWaitingRoutines(benchmark::State& state) {
  Fixture f([](Scene& scene) {
    for (int i = 0; i < 1000; ++i) scene.CreateObject("Sleeper").AddComponent<Sleeper>();
  });
  f.engine().ForEachActive([](Component& c) {
    if (auto* s = dynamic_cast<Sleeper*>(&c)) s->StartRoutine(s->Sleep());
  });
  f.engine().Step(1.0f / 60);
  bench::AllocationCounter count(state, "allocs_per_iter");
  for (auto _ : state) f.engine().Step(1.0f / 60);
  state.counters["routines"] = static_cast<double>(f.engine().Routines().Count());
}
BENCHMARK(FrameThousandWaitingRoutines);

// A gold block's hit counts the day's task: the day key is built from the day's date, kept for
// the day, with no heap; the in-memory store takes the value without allocating either.
void GoldHitTaskProgress(benchmark::State& state) {
  MemoryStore store;
  FakeClock device(*ParseLocalTime("2026-12-23T12:00:00"));
  Engine engine(Services{.store = &store, .deviceClock = &device, .trustedClock = &device});
  engine.RegisterScene("Bench", [](Scene&) {});
  engine.LoadScene("Bench");
  Common::AddProgress(StoreKey::GoldTask, 1);  // the day's first hit makes the key
  const std::string key = Common::TodayKey(StoreKey::GoldTask);
  bench::AllocationCounter count(state, "allocs_per_iter");
  for (auto _ : state) {
    store.SetInt(key, 1);  // counting, never at the target
    Common::AddProgress(StoreKey::GoldTask, 1);
  }
}
BENCHMARK(GoldHitTaskProgress);

}  // namespace
}  // namespace upshot

BENCHMARK_MAIN();

// The engine's steady-state costs: handing out pooled copies, an empty frame with many active
// objects, and many routines waiting. Each reports the heap allocations per iteration, which
// must be zero once the scene is warm.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "foundation/pool_manager.h"
#include "platform/engine.h"
#include "platform/key_value_store.h"

namespace {

std::atomic<long long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace upshot {
namespace {

/// Counts allocations over the timed loop and reports them per iteration.
class AllocationCounter {
 public:
  explicit AllocationCounter(benchmark::State& state) : state_(state), start_(allocations.load()) {}
  ~AllocationCounter() {
    double per = static_cast<double>(allocations.load() - start_) / static_cast<double>(state_.iterations());
    state_.counters["allocs_per_iter"] = per;
  }
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

 private:
  benchmark::State& state_;
  long long start_;
};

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
  AllocationCounter count(state);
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
  AllocationCounter count(state);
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
  AllocationCounter count(state);
  for (auto _ : state) f.engine().Step(1.0f / 60);
  state.counters["routines"] = static_cast<double>(f.engine().Routines().Count());
}
BENCHMARK(FrameThousandWaitingRoutines);

}  // namespace
}  // namespace upshot

BENCHMARK_MAIN();

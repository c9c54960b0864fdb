// One update of 1,000 running tweens, and the heap allocations it makes (there must be none:
// the records are pooled and callbacks were allocated when the tweens were made).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/engine.h"
#include "platform/tween_manager.h"
#include "platform/tweens.h"

namespace {
long long gAllocations = 0;

// Out of line, so that the compiler does not pair malloc and free across the replaced
// operators and warn about a mismatch that is not there.
[[gnu::noinline]] void* Allocate(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }
}  // namespace

// Every allocation of the program goes through here, so the benchmark can count them.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace upshot {
namespace {

constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60;

/// An engine with a scene of `kTweens` objects, each tweened by `make` endlessly.
struct Stage {
  template <class Make>
  explicit Stage(Make make) {
    engine.RegisterScene("Bench", [](Scene&) {});
    engine.LoadScene("Bench");
    for (int i = 0; i < kTweens; ++i) make(engine.ActiveScene()->CreateObject("o"), i);
  }
  Engine engine;
  std::vector<float> values = std::vector<float>(kTweens);
};

void RunUpdates(benchmark::State& state, Stage& stage) {
  TweenManager& tweens = stage.engine.Tweens();
  tweens.Update(kFrame, kFrame);  // the first update reads the start values
  const long long before = gAllocations;
  for (auto _ : state) tweens.Update(kFrame, kFrame);
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(gAllocations - before) / frames;
  state.counters["tweens"] = static_cast<double>(tweens.RunningCount());
}

void BM_UpdateMoveY(benchmark::State& state) {
  Stage stage([](SceneObject& o, int) { Tweens::MoveY(o.GetTransform(), 5, 1).SetLoops(-1, LoopType::Yoyo); });
  RunUpdates(state, stage);
}
BENCHMARK(BM_UpdateMoveY);

/// Moves, scales, value tweens with callbacks and looping sequences, in equal parts.
void BM_UpdateMixed(benchmark::State& state) {
  std::unique_ptr<Stage> stage;
  int updates = 0;
  stage = std::make_unique<Stage>([&](SceneObject& o, int i) {
    Transform& t = o.GetTransform();
    switch (i % 4) {
      case 0:
        Tweens::Move(t, {1, 2, 0}, 0.7f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack);
        break;
      case 1:
        Tweens::Scale(t, 1.2f, 1).SetLoops(-1, LoopType::Yoyo).OnUpdate([&updates] { ++updates; });
        break;
      case 2:
        Tweens::Value(0, 10, 2, [&stage, i](float v) { stage->values[i] = v; }).SetLoops(-1).SetTarget(&o);
        break;
      default:
        Tweens::NewSequence()
            .AppendCallback([&updates] { ++updates; })
            .AppendInterval(0.2f)
            .Append(Tweens::LocalMoveX(t, 3, 0.3f).SetEase(Ease::OutBounce))
            .Join(Tweens::Jump(t, {0, 1, 0}, 1, 2, 0.3f))
            .SetLoops(-1, LoopType::Restart);
        break;
    }
  });
  RunUpdates(state, *stage);
  benchmark::DoNotOptimize(updates);
}
BENCHMARK(BM_UpdateMixed);

}  // namespace
}  // namespace upshot

BENCHMARK_MAIN();

// One update of 1,000 running tweens, and the heap allocations it makes (there must be none:
// the records are pooled and callbacks were allocated when the tweens were made).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "allocation_counter.h"
#include "platform/core/engine.h"
#include "platform/core/tween_manager.h"
#include "platform/core/tweens.h"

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
  {
    bench::AllocationCounter count(state);
    for (auto _ : state) tweens.Update(kFrame, kFrame);
  }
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

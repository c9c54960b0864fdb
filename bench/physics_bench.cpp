// The cost of one physics step in a level-sized world: 300 static blocks, 40 moving bodies
// (balls bouncing through the rows, kinematic movers sweeping across them), a rising kinematic
// trigger band and a few static triggers, with pooled blocks switched off and on every step.
// Counters report heap allocations per step, which must stay at 0 once the world has settled.

#include "platform/core/engine.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/system/heap_count.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

uint64_t newCalls = 0;

}  // namespace

// Every operator new of the program is counted.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++newCalls;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// Kept out of line: inlined, the compiler takes free() after new for a mismatch.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

// Box2D allocates through malloc, not new: the benchmark build's C allocation counter sees that
// too (platform/system/heap_count.h; -1 where it is not linked in).

namespace upshot {
namespace {

constexpr int kColumns = 15, kRows = 20;  // 300 blocks
constexpr int kBalls = 20, kMovers = 20;  // 40 bodies
constexpr float kStep = 0.02f;

/// A level's worth of physics, built once and stepped by the benchmark.
class Level {
 public:
  Level() {
    engine_.RegisterScene("Bench", [](Scene&) {});
    engine_.LoadScene("Bench");
    for (int row = 0; row < kRows; ++row)
      for (int col = 0; col < kColumns; ++col) {
        SceneObject& block = Make("Block", {-7.5f + col * 1.1f, 4.0f * row, 0});
        block.AddComponent<BoxCollider2D>(Vec2{1, 0.5f});
        blocks_.push_back(&block);
      }
    // Floor and side walls keep the balls in play for the whole run.
    Make("Floor", {0, -4, 0}).AddComponent<BoxCollider2D>(Vec2{20, 1});
    Make("WallL", {-9, 40, 0}).AddComponent<BoxCollider2D>(Vec2{1, 100});
    Make("WallR", {9, 40, 0}).AddComponent<BoxCollider2D>(Vec2{1, 100});
    for (int i = 0; i < kBalls; ++i) {
      SceneObject& ball = Make("Ball", {-7.0f + i * 0.7f, 2.0f + 4.0f * (i % kRows), 0});
      auto& body = ball.AddComponent<Rigidbody2D>();
      ball.AddComponent<CircleCollider2D>(0.3f).SetBounciness(0.9f);
      balls_.push_back(&body);
    }
    for (int i = 0; i < kMovers; ++i) {
      SceneObject& mover = Make("Mover", {0, 1.5f + 4.0f * (i % kRows), 0});
      auto& body = mover.AddComponent<Rigidbody2D>(BodyType::Kinematic);
      mover.AddComponent<CircleCollider2D>(0.4f);
      body.SetVelocity({i % 2 ? 6.0f : -6.0f, 0});
      movers_.push_back(&body);
    }
    magma_ = &Make("Magma", {0, -2, 0});
    magma_->AddComponent<Rigidbody2D>(BodyType::Kinematic);
    magma_->AddComponent<BoxCollider2D>(Vec2{17, 3}).SetTrigger(true);
    for (int i = 0; i < 3; ++i)
      Make("Line", {0, 20.0f + 20.0f * i, 0}).AddComponent<BoxCollider2D>(Vec2{17, 0.5f}).SetTrigger(true);
  }

  /// One step, with what the game does between steps: pooled blocks switched off and on, the
  /// band moved by code, movers turned at the walls, resting balls thrown up again.
  void Step() {
    ++count_;
    blocks_[count_ % blocks_.size()]->SetActive(false);
    blocks_[(count_ + blocks_.size() / 2) % blocks_.size()]->SetActive(true);
    Transform& band = magma_->GetTransform();
    const float y = band.Position().y;
    band.SetPosition({0, y > 70 ? -2.0f : y + 0.05f, 0});
    for (Rigidbody2D* mover : movers_) {
      const float x = mover->Position().x;
      if ((x > 6.5f && mover->Velocity().x > 0) || (x < -6.5f && mover->Velocity().x < 0))
        mover->SetVelocity({-mover->Velocity().x, 0});
    }
    if (count_ % 100 == 0)
      for (Rigidbody2D* ball : balls_) ball->AddImpulse({0, 6});
    engine_.Physics().Step(kStep);
  }

 private:
  SceneObject& Make(const char* name, Vec3 position) {
    SceneObject& o = engine_.ActiveScene()->CreateObject(name);
    o.GetTransform().SetPosition(position);
    return o;
  }

  Engine engine_;
  std::vector<SceneObject*> blocks_;
  std::vector<Rigidbody2D*> balls_;
  std::vector<Rigidbody2D*> movers_;
  SceneObject* magma_ = nullptr;
  uint64_t count_ = 0;
};

void BM_PhysicsStep(benchmark::State& state) {
  Level level;
  // Settle: Box2D's pools and the adapter's lists reach their working size.
  for (int i = 0; i < 2000; ++i) level.Step();
  const uint64_t newsBefore = newCalls;
  const long long mallocsBefore = heap_count::All();
  for (auto _ : state) level.Step();
  // Read both before the counters themselves allocate.
  const auto news = static_cast<double>(newCalls - newsBefore);
  const auto mallocs = static_cast<double>(heap_count::All() - mallocsBefore);
  state.counters["new_per_step"] = benchmark::Counter(news, benchmark::Counter::kAvgIterations);
  if (mallocsBefore >= 0)
    state.counters["malloc_per_step"] = benchmark::Counter(mallocs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStep);

}  // namespace
}  // namespace upshot

BENCHMARK_MAIN();

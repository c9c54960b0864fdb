#pragma once
// Counts every heap allocation of a benchmark program, so that a benchmark can report how many
// its steady loop makes (the goal is none). Include it in exactly one file of a program: it
// replaces the global operator new and delete.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

namespace upshot::bench {

inline long long allocations = 0;

// Out of line, so that the compiler does not pair malloc and free across the replaced
// operators and warn about a mismatch that is not there.
[[gnu::noinline]] inline void* Allocate(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] inline void Release(void* p) noexcept { std::free(p); }

/// Reports the allocations made while it lives, per iteration of `state`, as `name`.
class AllocationCounter {
 public:
  explicit AllocationCounter(benchmark::State& state, const char* name = "allocs_per_frame")
      : state_(state), name_(name), start_(allocations) {}
  ~AllocationCounter() {
    state_.counters[name_] =
        benchmark::Counter(static_cast<double>(allocations - start_), benchmark::Counter::kAvgIterations);
  }
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

 private:
  benchmark::State& state_;
  const char* name_;
  long long start_;
};

}  // namespace upshot::bench

void* operator new(std::size_t size) { return upshot::bench::Allocate(size); }
void* operator new[](std::size_t size) { return upshot::bench::Allocate(size); }
void operator delete(void* p) noexcept { upshot::bench::Release(p); }
void operator delete[](void* p) noexcept { upshot::bench::Release(p); }
void operator delete(void* p, std::size_t) noexcept { upshot::bench::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { upshot::bench::Release(p); }

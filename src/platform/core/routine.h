#pragma once
// Timed routines as C++20 coroutines:
//
//   Routine Blink() {
//     for (int i = 0; i < 6; ++i) { Flip(); co_await Wait(0.2f); }
//   }
//   StartRoutine(Blink());
//
// A routine belongs to the component that started it and ends when that component's object is
// deactivated or destroyed. Waits count scaled game time (bullet time slows them, pause stops
// them); NextFrame resumes on the following frame.

#include "platform/core/coroutine.h"
#include "platform/core/ref.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace upshot {

class Component;

class Routine {
 public:
  struct promise_type {
    enum class Waiting { Nothing, Time, Frame };
    Waiting waiting = Waiting::Nothing;
    float remaining = 0;       ///< seconds of game time still to wait
    uint64_t suspendedAt = 0;  ///< frame number in which the routine last suspended

    /// Coroutine frames come from a free list of the main thread, so routines that start again
    /// and again (every pooled effect and coin) allocate nothing once the game is warm.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  /// Hands the coroutine over to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

/// Suspends the routine for `seconds` of scaled game time. A prepared Wait may be reused.
struct Wait {
  float seconds = 0;
  explicit Wait(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

/// Suspends the routine until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

/// Runs the routines of one engine. Main thread only.
class RoutineScheduler {
 public:
  /// Room for the routines a busy level runs at once (finished ones linger until compacted),
  /// so that starting one in play does not grow the list.
  RoutineScheduler() { slots_.reserve(kSlotsAtStart); }
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  /// Starts `routine` for `owner` and runs it up to its first wait.
  void Start(Component& owner, Routine routine);
  /// Ends every routine of `owner` (a running one ends at its next suspension).
  void StopAll(const Component& owner);
  /// Advances every waiting routine by `scaledDelta` seconds; resumes those that are due.
  void Advance(float scaledDelta);
  size_t Count() const { return slots_.size() - dead_; }
  /// The number of the frame being run; routines that suspend in it wait from the next one.
  void SetFrame(uint64_t frame) { frame_ = frame; }
  /// The frame stamp of the scheduler that is resuming a routine right now.
  static inline uint64_t currentFrame = 0;

 private:
  struct Slot {
    Routine::Handle handle;
    Ref<Component> owner;
    const Component* ownerPtr = nullptr;
    bool cancelled = false;
    bool running = false;
  };
  bool Resume(size_t index);
  void Finish(size_t index);
  void Compact();

  static constexpr size_t kSlotsAtStart = 512;
  std::vector<Slot> slots_;
  size_t dead_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace upshot

#include "platform/core/routine.h"

#include "platform/common/log.h"
#include "platform/core/component.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace upshot {

namespace {

/// Free lists of coroutine frames by size class (multiples of 64 bytes up to 4 KiB); larger
/// frames go to the heap. Frames are kept for reuse rather than returned. Main thread only.
/// A class that runs dry gets a slab of frames at once, at least 16 KiB of them and as many as
/// it has already: the dozens of coins, sparks and fades that start together in play find
/// their frames made before them, and a class makes few slabs in a whole session.
class FramePool {
 public:
  static constexpr std::size_t kGrain = 64;
  static constexpr std::size_t kClasses = 64;
  static constexpr std::size_t kLeastSlabBytes = 16 * 1024;

  void* Take(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (!free_[c]) Grow(c);
    Node* node = free_[c];
    free_[c] = node->next;
    return node;
  }
  void Give(void* frame, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
      ::operator delete(frame);
      return;
    }
    auto* node = static_cast<Node*>(frame);
    node->next = free_[c];
    free_[c] = node;
  }

 private:
  struct Node {
    Node* next;
  };
  static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }
  void Grow(std::size_t c) {
    const std::size_t bytes = (c + 1) * kGrain;
    const std::size_t count = std::max({made_[c], kLeastSlabBytes / bytes, std::size_t{1}});
    // Slabs are never freed, as frames are never returned: the pool outlives every routine.
    auto* slab = static_cast<unsigned char*>(::operator new(count* bytes));
    slabs_.push_back(slab);
    for (std::size_t i = count; i-- > 0;) {
      auto* node = reinterpret_cast<Node*>(slab + i * bytes);
      node->next = free_[c];
      free_[c] = node;
    }
    made_[c] += count;
  }
  Node* free_[kClasses] = {};
  std::size_t made_[kClasses] = {};
  std::vector<void*> slabs_;
};

FramePool& Frames() {
  static FramePool* pool = new FramePool();  // outlives every routine, even at exit
  return *pool;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return Frames().Take(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  Frames().Give(frame, size);
}

void Routine::promise_type::unhandled_exception() {
  // A routine that throws ends; the game goes on.
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error("a routine ended with an exception: {}", e.what());
  } catch (...) {
    Log::Error("a routine ended with an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Wait::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.waiting = Routine::promise_type::Waiting::Time;
  p.remaining = seconds;
  p.suspendedAt = RoutineScheduler::currentFrame;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.waiting = Routine::promise_type::Waiting::Frame;
  p.suspendedAt = RoutineScheduler::currentFrame;
}

RoutineScheduler::~RoutineScheduler() {
  for (Slot& s : slots_)
    if (s.handle) s.handle.destroy();
}

void RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  slots_.push_back({h, Ref<Component>(&owner), &owner, false, false});
  owner.routineCount_++;
  Resume(slots_.size() - 1);
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (!s.handle || s.ownerPtr != &owner || s.cancelled) continue;
    if (s.running) {
      s.cancelled = true;  // destroyed when it suspends: its frame is executing right now
    } else {
      Finish(i);
    }
  }
}

bool RoutineScheduler::Resume(size_t index) {
  slots_[index].running = true;
  Routine::Handle h = slots_[index].handle;
  currentFrame = frame_;
  h.resume();
  // Resuming may have started other routines and grown the vector: index again.
  Slot& s = slots_[index];
  s.running = false;
  if (s.cancelled || h.done()) {
    Finish(index);
    return false;
  }
  return true;
}

void RoutineScheduler::Finish(size_t index) {
  Slot& s = slots_[index];
  if (!s.handle) return;
  s.handle.destroy();
  s.handle = {};
  if (Component* c = s.owner.Get()) c->routineCount_--;
  ++dead_;
}

void RoutineScheduler::Advance(float scaledDelta) {
  using Waiting = Routine::promise_type::Waiting;
  const size_t count = slots_.size();  // routines started during this pass wait for the next
  for (size_t i = 0; i < count; ++i) {
    Slot& s = slots_[i];
    if (!s.handle || s.running) continue;
    if (!s.owner) {  // the owner is gone: its routines go with it
      Finish(i);
      continue;
    }
    auto& p = s.handle.promise();
    if (p.suspendedAt == frame_) continue;  // suspended during this very frame
    if (p.waiting == Waiting::Time) {
      p.remaining -= scaledDelta;
      if (p.remaining > 1e-5f) continue;
    }
    Resume(i);
  }
  if (dead_ > 64 && dead_ * 2 > slots_.size()) Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(slots_, [](const Slot& s) { return !s.handle; });
  dead_ = 0;
}

}  // namespace upshot

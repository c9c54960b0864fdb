#pragma once
// Steps handed to the main thread: the ads SDK raises its events on a thread of its own, and
// game state may only be touched on the main thread. Each list is its own lock; a lock is held
// only to append or to take the due items out, never while a step runs, and the two are never
// held together, so a step may queue further steps.

#include <any>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace upshot {

/// A step with its argument (the game always passes none).
struct NoDelayedQueueItem {
  std::function<void(const std::any&)> action;
  std::any param;
};

/// A step that runs once the scaled game time reaches `time` (seconds).
struct DelayedQueueItem {
  std::function<void(const std::any&)> action;
  std::any param;
  float time = 0;
};

class MainThreadQueue {
 public:
  /// Queues a step for the next drain. Safe from any thread.
  void QueueNow(std::function<void(const std::any&)> action, std::any param);
  /// Queues a step for the first drain at or after `dueTime` (scaled game time). Main thread
  /// only: the caller reads the time on the frame clock.
  void QueueAt(std::function<void(const std::any&)> action, std::any param, float dueTime);
  /// Runs the immediate steps queued so far, in queue order, then the delayed ones due by
  /// `gameTime`, in list order. Steps queued meanwhile wait for the next drain. Main thread.
  void Drain(float gameTime);

  size_t PendingNow() const { return noDelayCount_; }

 private:
  std::mutex noDelayLock_;  // guards listNoDelayActions
  std::vector<NoDelayedQueueItem> listNoDelayActions;
  /// The length of listNoDelayActions, read without its lock: the drain looks before locking.
  std::atomic<size_t> noDelayCount_{0};
  std::mutex delayedLock_;  // guards listDelayedActions
  std::vector<DelayedQueueItem> listDelayedActions;
  std::atomic<size_t> delayedCount_{0};
  // Work lists of the drain in progress (main thread only).
  std::vector<NoDelayedQueueItem> currentActions;
  std::vector<DelayedQueueItem> currentDelayed;
};

}  // namespace upshot

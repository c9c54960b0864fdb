#pragma once
// The simulated SDK's own thread: it runs posted tasks in the order of their due times (tasks due
// at the same moment in the order posted), the way an ad SDK delivers its callbacks. The browser
// build has no threads: there the tasks run on the page's timers, between frames.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace upshot {

class SdkThread {
 public:
  using Clock = std::chrono::steady_clock;

  SdkThread();
  /// Drops the tasks still waiting and joins the thread.
  ~SdkThread();
  SdkThread(const SdkThread&) = delete;
  SdkThread& operator=(const SdkThread&) = delete;

  /// Runs `task` on this thread once `delay` has passed. Thread-safe.
  void Post(std::chrono::milliseconds delay, std::function<void()> task);
  /// Blocks until every task due by now has run and none is running (tasks due later may wait).
  /// Tests call it between frames to make a zero-latency network deterministic.
  void WaitIdle();
  /// Whether the caller is one of this thread's tasks.
  bool OnThisThread() const;

 private:
  struct Task {
    Clock::time_point due;
    uint64_t seq;
    std::function<void()> run;
    bool operator>(const Task& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  void Loop();
  /// The browser's stand-in for the loop: runs the tasks due by now, then sets the timer for
  /// the next one.
  void RunDue();
  /// Sets the timer for the earliest task, unless one already fires by then.
  void Schedule();
  static void OnTimer(void* self);

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::priority_queue<Task, std::vector<Task>, std::greater<>> tasks_;
  uint64_t nextSeq_ = 0;
  bool running_ = false;  ///< a task is being run
  bool stop_ = false;
  long timer_ = 0;                ///< the browser's pending timer, 0 for none
  Clock::time_point timerDue_{};  ///< when it fires
  std::thread thread_;
};

}  // namespace upshot

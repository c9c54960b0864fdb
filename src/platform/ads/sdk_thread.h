#pragma once
// The simulated SDK's own thread: it runs posted tasks in the order of their due times (tasks due
// at the same moment in the order posted), the way an ad SDK delivers its callbacks.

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
  bool OnThisThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  struct Task {
    Clock::time_point due;
    uint64_t seq;
    std::function<void()> run;
    bool operator>(const Task& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::priority_queue<Task, std::vector<Task>, std::greater<>> tasks_;
  uint64_t nextSeq_ = 0;
  bool running_ = false;  ///< a task is being run
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace upshot

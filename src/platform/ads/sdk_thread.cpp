#include "platform/ads/sdk_thread.h"

namespace upshot {

SdkThread::SdkThread() : thread_([this] { Loop(); }) {}

SdkThread::~SdkThread() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void SdkThread::Post(std::chrono::milliseconds delay, std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push(Task{Clock::now() + delay, nextSeq_++, std::move(task)});
  }
  wake_.notify_all();
}

void SdkThread::WaitIdle() {
  std::unique_lock lock(mutex_);
  const Clock::time_point now = Clock::now();
  idle_.wait(lock, [&] { return stop_ || (!running_ && (tasks_.empty() || tasks_.top().due > now)); });
}

void SdkThread::Loop() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (tasks_.empty()) {
      idle_.notify_all();
      wake_.wait(lock);
      continue;
    }
    const Clock::time_point due = tasks_.top().due;
    if (due > Clock::now()) {
      idle_.notify_all();
      wake_.wait_until(lock, due);
      continue;
    }
    // The queue's top is const; the task is moved out before it is popped.
    std::function<void()> run = std::move(const_cast<Task&>(tasks_.top()).run);
    tasks_.pop();
    running_ = true;
    lock.unlock();
    run();
    run = nullptr;  // what the task held goes before the thread reports itself idle
    lock.lock();
    running_ = false;
  }
  idle_.notify_all();
}

}  // namespace upshot

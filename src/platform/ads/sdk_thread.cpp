/*
 * Runs posted tasks by due time, in one of two ways. With threads, Loop sleeps on wake_ until the
 * earliest task is due and runs it with the mutex released, while WaitIdle sleeps on idle_ until
 * Loop has nothing due. In the browser one page timer replaces the loop: Schedule sets it, OnTimer
 * enters RunDue, and RunDue runs what is due and sets the next timer.
 */
#include "platform/ads/sdk_thread.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/eventloop.h>

#include <algorithm>
#endif

namespace upshot {

#ifndef __EMSCRIPTEN__

// thread_ is the last member declared, so the mutex, queue and flags exist before Loop touches
// them.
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
  // Loop may be sleeping towards a later task; it has to look at the top of the queue again.
  wake_.notify_all();
}

// Must not be called from a task: running_ stays true until that task returns, so the wait would
// not end.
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
    // Set before the lock is released; otherwise WaitIdle could find the queue empty while the
    // last task still runs.
    running_ = true;
    // Tasks run unlocked because they may call Post, which takes the same mutex.
    lock.unlock();
    run();
    run = nullptr;  // what the task held goes before the thread reports itself idle
    lock.lock();
    running_ = false;
  }
  idle_.notify_all();
}

bool SdkThread::OnThisThread() const { return std::this_thread::get_id() == thread_.get_id(); }

#else

SdkThread::SdkThread() = default;

SdkThread::~SdkThread() {
  stop_ = true;
  if (timer_) emscripten_clear_timeout(timer_);
}

void SdkThread::Post(std::chrono::milliseconds delay, std::function<void()> task) {
  const Clock::time_point due = Clock::now() + delay;
  tasks_.push(Task{due, nextSeq_++, std::move(task)});
  if (!running_) Schedule();  // a running task's posts are seen when the loop ends
}

void SdkThread::Schedule() {
  if (stop_ || tasks_.empty()) return;
  const Clock::time_point due = tasks_.top().due;
  // A timer due in 100 ms is kept for a task due in 500 ms, as RunDue schedules again; a task due
  // in 20 ms replaces it.
  if (timer_ && timerDue_ <= due) return;
  if (timer_) emscripten_clear_timeout(timer_);
  const auto wait = std::chrono::duration<double, std::milli>(due - Clock::now());
  timerDue_ = due;
  timer_ = emscripten_set_timeout(&SdkThread::OnTimer, std::max(0.0, wait.count()), this);
}

void SdkThread::WaitIdle() {
  // Called from a task this does nothing, so RunDue is not entered twice.
  if (!running_) RunDue();
}

bool SdkThread::OnThisThread() const { return running_; }

void SdkThread::OnTimer(void* self) {
  auto* thread = static_cast<SdkThread*>(self);
  // The timer has fired; a stale id would make Schedule believe one is still pending.
  thread->timer_ = 0;
  thread->RunDue();
}

void SdkThread::RunDue() {
  running_ = true;
  while (!stop_ && !tasks_.empty() && tasks_.top().due <= Clock::now()) {
    std::function<void()> run = std::move(const_cast<Task&>(tasks_.top()).run);
    tasks_.pop();
    run();
  }
  running_ = false;
  Schedule();
}

#endif

}  // namespace upshot

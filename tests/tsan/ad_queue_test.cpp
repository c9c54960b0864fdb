// The main-thread queue of the ad manager, fed from the ads SDK's own thread. Built on its own
// (the queue and the simulated SDK only) so that the ThreadSanitizer build stays small.

#include "platform/ads/simulated_ads_sdk.h"
#include "services/main_thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

namespace upshot {
namespace {

using std::chrono::milliseconds;

TEST(AdQueueThreadTest, EveryStepFromTheSdkThreadRunsOnceInOrderOnTheMainThread) {
  constexpr int kEvents = 100000;
  for (int run = 0; run < 2; ++run) {  // a second run over a queue that has been drained before
    MainThreadQueue queue;
    std::vector<int> ran;  // touched by the steps only, that is on this thread
    ran.reserve(kEvents);
    std::atomic<int> raised{0};
    {
      SimulatedAdsSdk sdk({.latencyMs = 0});
      for (int i = 0; i < kEvents; ++i)
        sdk.Thread().Post(milliseconds(0), [&queue, &ran, &raised, i] {
          queue.QueueNow([&ran, i](const std::any&) { ran.push_back(i); }, {});
          ++raised;
        });
      float time = 0;
      while (static_cast<int>(ran.size()) < kEvents) {
        queue.Drain(time += 1.0f / 60);
        ASSERT_LT(time, 1e6f) << "steps were lost";
      }
    }
    queue.Drain(1e7f);
    ASSERT_EQ(raised, kEvents);
    ASSERT_EQ(ran.size(), static_cast<size_t>(kEvents)) << "no step runs twice";
    for (int i = 0; i < kEvents; ++i) ASSERT_EQ(ran[i], i) << "steps run in the order queued";
  }
}

TEST(AdQueueTest, StepsQueuedByAStepRunAtTheNextDrain) {
  MainThreadQueue queue;
  std::vector<int> ran;
  queue.QueueNow(
      [&](const std::any&) {
        ran.push_back(1);
        queue.QueueNow([&](const std::any&) { ran.push_back(3); }, {});
      },
      {});
  queue.QueueNow([&](const std::any& param) { ran.push_back(std::any_cast<int>(param)); }, 2);
  queue.Drain(0);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  queue.Drain(0);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(AdQueueTest, DelayedStepsRunOnceTheirTimeIsReachedInListOrder) {
  MainThreadQueue queue;
  std::vector<int> ran;
  auto step = [&](int n) { return [&ran, n](const std::any&) { ran.push_back(n); }; };
  queue.QueueAt(step(1), {}, 10.5f);
  queue.QueueAt(step(2), {}, 10.2f);
  queue.QueueAt(step(3), {}, 11.0f);
  queue.QueueAt(step(4), {}, 9.0f);  // a negative delay: due at once
  queue.Drain(10.4f);
  EXPECT_EQ(ran, (std::vector<int>{2, 4}));
  queue.Drain(10.5f);
  EXPECT_EQ(ran, (std::vector<int>{2, 4, 1}));
  queue.Drain(12);
  EXPECT_EQ(ran, (std::vector<int>{2, 4, 1, 3}));
}

}  // namespace
}  // namespace upshot

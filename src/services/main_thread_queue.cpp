#include "services/main_thread_queue.h"

namespace upshot {

void MainThreadQueue::QueueNow(std::function<void(const std::any&)> action, std::any param) {
  std::lock_guard lock(noDelayLock_);
  listNoDelayActions.push_back({std::move(action), std::move(param)});
  noDelayCount_ = listNoDelayActions.size();
}

void MainThreadQueue::QueueAt(std::function<void(const std::any&)> action, std::any param, float dueTime) {
  std::lock_guard lock(delayedLock_);
  listDelayedActions.push_back({std::move(action), std::move(param), dueTime});
  delayedCount_ = listDelayedActions.size();
}

void MainThreadQueue::Drain(float gameTime) {
  if (noDelayCount_ > 0) {
    {
      std::lock_guard lock(noDelayLock_);
      currentActions.clear();
      currentActions.swap(listNoDelayActions);
      noDelayCount_ = 0;
    }
    // A step may queue more: those land in the emptied list and run at the next drain.
    for (NoDelayedQueueItem& item : currentActions) item.action(item.param);
    currentActions.clear();
  }
  if (delayedCount_ > 0) {
    {
      std::lock_guard lock(delayedLock_);
      currentDelayed.clear();
      // Due items leave in list order; the rest keep theirs.
      std::vector<DelayedQueueItem> waiting;
      for (DelayedQueueItem& item : listDelayedActions)
        (item.time <= gameTime ? currentDelayed : waiting).push_back(std::move(item));
      listDelayedActions.swap(waiting);
      delayedCount_ = listDelayedActions.size();
    }
    for (DelayedQueueItem& item : currentDelayed) item.action(item.param);
    currentDelayed.clear();
  }
}

}  // namespace upshot

#include "services/action_queues.h"

#include <string>
#include <utility>

#include "platform/engine/log.h"

namespace Orvo {

ActionQueues::ActionQueues(DelayStarter startDelay) : startDelay_(std::move(startDelay)) {}

bool ActionQueues::Validate(const Action& action, int queueId) {
  if (!action) {
    Engine::Log::Warning("[MessageManager] The Action Is Null, Which Will Be Added To Queue" +
                         std::to_string(queueId));
    return false;
  }
  if (queueId < 0 || queueId >= kQueueCount) {
    Engine::Log::Error("[MessageManager] Action Will Added To Unknow QueueId: " + std::to_string(queueId));
    return false;
  }
  return true;
}

bool ActionQueues::Append(int queueId, Action action) {
  Queue& queue = queues_[queueId];
  std::lock_guard lock(queue.mutex);
  if (closed()) return false;
  queue.actions.push_back(std::move(action));
  return true;
}

void ActionQueues::AddActionToQueue(Action action, int queueId) {
  if (!Validate(action, queueId)) return;
  Append(queueId, std::move(action));
}

void ActionQueues::AddActionToQueueWithDelay(Action action, int queueId, float delay) {
  if (!Validate(action, queueId)) return;
  Append(queueId, [this, action = std::move(action), delay]() mutable {
    if (startDelay_) startDelay_(std::move(action), delay);
  });
}

void ActionQueues::AddActionToQueueWithDelayCycle(Action action, int queueId, int delayCycle) {
  if (!Validate(action, queueId)) return;
  if (delayCycle <= 0) {
    Append(queueId, std::move(action));
    return;
  }
  Append(queueId, [this, action = std::move(action), queueId, delayCycle]() mutable {
    AddActionToQueueWithDelayCycle(std::move(action), queueId, delayCycle - 1);
  });
}

void ActionQueues::RunOne(int queueId) {
  if (queueId < 0 || queueId >= kQueueCount) return;
  Queue& queue = queues_[queueId];
  std::lock_guard lock(queue.mutex);
  if (queue.actions.empty()) return;
  Action action = std::move(queue.actions.front());
  queue.actions.pop_front();
  action();
}

void ActionQueues::Close() {
  closed_.store(true, std::memory_order_release);
  for (Queue& queue : queues_) {
    std::deque<Action> dropped;
    {
      std::lock_guard lock(queue.mutex);
      dropped.swap(queue.actions);
    }
  }
  startDelay_ = nullptr;
}

size_t ActionQueues::Count(int queueId) const {
  if (queueId < 0 || queueId >= kQueueCount) return 0;
  std::lock_guard lock(queues_[queueId].mutex);
  return queues_[queueId].actions.size();
}

}  // namespace Orvo

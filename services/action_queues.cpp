/*
 * Holds posted actions in three numbered queues, each behind its own re-entrant lock, and runs
 * them later one at a time. A post is validated, then appended under the lock; RunOne takes the
 * oldest action and calls it with that lock still held, so an action may post to its own queue.
 * Delayed posts travel through the same queues as wrappers. A thread-local list of held locks
 * tells a re-entry from a first take.
 */
#include "services/action_queues.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "platform/engine/errors.h"
#include "platform/engine/log.h"
#include "platform/script/script_traits.h"

namespace Orvo {
namespace {

// The re-entrant locks this thread holds, innermost last; a thread holds few at once (a queue
// action that posts to the other queues).
constexpr int kMaxHeld = 16;
thread_local const ReentrantLock* held[kMaxHeld];
thread_local int heldCount = 0;

}  // namespace

int& ReentrantLock::HeldCount() {
  return heldCount;
}

bool ReentrantLock::HeldByThisThread() const {
  for (int i = heldCount - 1; i >= 0; --i) {
    if (held[i] == this) return true;
  }
  return false;
}

void ReentrantLock::LockFresh() {
  if (heldCount >= kMaxHeld) throw Engine::InvalidOperationError("too many action-queue locks held at once");
  // Noted before blocking: only this thread reads its list, so the lock's hold time stays short.
  held[heldCount++] = this;
  try {
    mutex_.lock();
  } catch (...) {
    // The entry went in before the mutex was taken; left behind after a throw, it would make this
    // thread's next lock() pass as a re-entry without owning the mutex.
    --heldCount;
    throw;
  }
}

void ReentrantLock::Forget() {
  for (int i = heldCount - 1; i >= 0; --i) {
    if (held[i] == this) {
      // Locks may be released out of order: with A, B, C held, releasing A leaves B, C.
      for (int j = i; j + 1 < heldCount; ++j) held[j] = held[j + 1];
      --heldCount;
      break;
    }
  }
}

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

void ActionQueues::AddActionToQueueWithDelay(Action action, int queueId, float delay) {
  if (!Validate(action, queueId)) return;
  // The delay starts when RunOne reaches this wrapper, not at the post.
  Append(queueId, [this, action = std::move(action), delay]() mutable {
    if (startDelay_ && !Engine::IsWithdrawn(action)) startDelay_(std::move(action), delay);
  });
}

void ActionQueues::AddActionToQueueWithDelayCycle(Action action, int queueId, int delayCycle) {
  if (!Validate(action, queueId)) return;
  if (delayCycle <= 0) {
    Append(queueId, std::move(action));
    return;
  }
  // A cycle is one trip through the queue, joining at the back: with delayCycle 2 the first run
  // re-posts with 1, the second with 0, which appends the bare action, and the third runs it.
  Append(queueId, [this, action = std::move(action), queueId, delayCycle]() mutable {
    if (!Engine::IsWithdrawn(action))
      AddActionToQueueWithDelayCycle(std::move(action), queueId, delayCycle - 1);
  });
}

void ActionQueues::RunOne(int queueId) {
  if (queueId < 0 || queueId >= kQueueCount) return;
  Queue& queue = queues_[queueId];
  std::lock_guard lock(queue.mutex);
  if (queue.actions.empty()) return;
  // Taken out before the call, because the action may append to this same deque.
  Action action = std::move(queue.actions.front());
  queue.actions.pop_front();
  action();
}

void ActionQueues::Close() {
  closed_.store(true, std::memory_order_release);
  for (Queue& queue : queues_) {
    // Outlives the locked block, so the dropped actions are destroyed after the lock is released.
    std::deque<Action> dropped;
    {
      std::lock_guard lock(queue.mutex);
      queue.closed = true;
      dropped.swap(queue.actions);
    }
  }
  startDelay_ = nullptr;
}

void ActionQueues::DropWithdrawn() {
  for (Queue& queue : queues_) {
    std::deque<Action> dropped;
    {
      std::lock_guard lock(queue.mutex);
      auto withdrawn = [](const Action& a) { return Engine::IsWithdrawn(a); };
      // Stable, so the kept actions still run in posting order.
      auto keep = std::stable_partition(queue.actions.begin(), queue.actions.end(),
                                        [&](const Action& a) { return !withdrawn(a); });
      std::move(keep, queue.actions.end(), std::back_inserter(dropped));
      queue.actions.erase(keep, queue.actions.end());
    }
  }
}

size_t ActionQueues::Count(int queueId) const {
  if (queueId < 0 || queueId >= kQueueCount) return 0;
  std::lock_guard lock(queues_[queueId].mutex);
  return queues_[queueId].actions.size();
}

}  // namespace Orvo

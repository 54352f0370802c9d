// The three locked action queues behind Orvo::MessageManager, shared with whoever posts from
// another thread (the ad SDK's handlers, the facade's wrappers). Posters keep the queues alive
// through a shared pointer resolved on the main thread; once the component is gone the queues
// are closed and further posts are dropped.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace Orvo {

// A lock that its holder may take again (an action that posts to its own queue). The holder
// is remembered per thread, so the common cross-thread post costs one plain mutex lock; the
// post path is inline, as cheap as a bare mutex-and-deque queue's.
class ReentrantLock {
 public:
  void lock() {
    if (HeldCount() > 0 && HeldByThisThread()) {
      ++reentries_;
      return;
    }
    LockFresh();
  }
  void unlock() {
    if (reentries_ > 0) {
      --reentries_;
      return;
    }
    mutex_.unlock();
    Forget();
  }

 private:
  static int& HeldCount();
  bool HeldByThisThread() const;
  void LockFresh();
  void Forget();

  std::mutex mutex_;
  int reentries_ = 0;  // times the holder took it again; touched only by the holder
};

class ActionQueues {
 public:
  using Action = std::function<void()>;
  // Starts the delayed variant's waiting routine on the owning component (main thread).
  using DelayStarter = std::function<void(Action action, float delay)>;

  static constexpr int kQueueCount = 3;

  explicit ActionQueues(DelayStarter startDelay);
  ActionQueues(const ActionQueues&) = delete;
  ActionQueues& operator=(const ActionQueues&) = delete;

  // The three posting operations with their validation and log lines; any thread.
  void AddActionToQueue(Action action, int queueId) {
    if (!action || queueId < 0 || queueId >= kQueueCount) {
      Validate(action, queueId);  // logs why
      return;
    }
    Append(queueId, std::move(action));
  }
  void AddActionToQueueWithDelay(Action action, int queueId, float delay);
  void AddActionToQueueWithDelayCycle(Action action, int queueId, int delayCycle);

  // Runs at most one action of the queue, under that queue's lock (main thread). An action that
  // throws is not put back; the exception goes on to the caller.
  void RunOne(int queueId);

  // Drops every queued action (on the calling thread, which is the main thread) and refuses
  // later posts. Idempotent.
  void Close();
  bool closed() const { return closed_.load(std::memory_order_acquire); }
  // Drops the queued script actions whose script engine is disposed (main thread).
  void DropWithdrawn();
  size_t Count(int queueId) const;

 private:
  struct Queue {
    mutable ReentrantLock mutex;
    // Set by Close under the lock; beside the lock, so a post touches no other cache line.
    bool closed = false;
    std::deque<Action> actions;
  };
  static bool Validate(const Action& action, int queueId);
  // Appends under the queue's lock; false (and the action dropped) when closed.
  bool Append(int queueId, Action&& action) {
    Queue& queue = queues_[queueId];
    std::lock_guard lock(queue.mutex);
    if (queue.closed) return false;
    queue.actions.push_back(std::move(action));
    return true;
  }

  Queue queues_[kQueueCount];
  DelayStarter startDelay_;
  std::atomic<bool> closed_{false};
};

}  // namespace Orvo

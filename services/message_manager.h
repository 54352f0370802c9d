// Orvo::MessageManager hands work from any thread, and from scripts, to the main thread: three
// FIFO queues (0 each frame, 1 each fixed step, 2 after each frame), at most one action per
// queue per callback. Creating it also initialises the advertising facade.
#pragma once

#include <memory>

#include "core/singleton.h"
#include "platform/engine/routine.h"
#include "services/action_queues.h"

namespace Orvo {

class MessageManager : public Singleton<MessageManager> {
 public:
  using Action = ActionQueues::Action;

  static constexpr int totalQueueCount = 3;
  static constexpr int updateQueue = 0;
  static constexpr int fixedUpdateQueue = 1;
  static constexpr int lateUpdateQueue = 2;

  void AddActionToQueue(Action action, int queueId);
  // The action runs delay seconds of real time after its turn, in the routine phase.
  void AddActionToQueueWithDelay(Action action, int queueId, float delay);
  // The action runs on its (delayCycle + 1)-th turn through the queue.
  void AddActionToQueueWithDelayCycle(Action action, int queueId, int delayCycle);

  // The queues as cross-thread posters hold them; resolve it on the main thread. Null before
  // Awake.
  std::shared_ptr<ActionQueues> endpoint() const { return actionQueues; }
  // The endpoint of the scene's manager, found without logging; null when there is none.
  // Main thread only.
  static std::shared_ptr<ActionQueues> FindEndpoint();
  // The endpoint of the live manager created last (every scene load replaces the manager);
  // null when none lives. Any thread: callbacks delivered later look the manager up here.
  static std::shared_ptr<ActionQueues> CurrentEndpoint();

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Initialize();
  Engine::Routine InvokeActionWithDelay(Action action, float delay);

  std::shared_ptr<ActionQueues> actionQueues;
  int sdkFlushSystem_ = -1;
};

}  // namespace Orvo

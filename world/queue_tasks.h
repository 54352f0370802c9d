// The queue tasks: join or leave a QueuePoint (SetQueueAction), change its capacity
// (SetQueueLength) and wait until the run's actor heads the queue standing at the point
// (WaitQueueAction).
#pragma once

#include "platform/bt/shared_variable.h"
#include "platform/bt/task_status.h"
#include "platform/engine/object.h"
#include "world/bt_action_base.h"
#include "world/queue_point.h"

namespace GameLogic {

class SetQueueAction : public BTActionBase {
 public:
  enum class QueueType { Enqueue = 0, Dequeue = 1 };
  SetQueueAction() = default;

  QueueType type = QueueType::Enqueue;
  Engine::SharedGameObject queue;
  Engine::SharedGameObject value;
  Engine::TaskStatus state = Engine::TaskStatus::Inactive;

  void OnStart() override;
  Engine::TaskStatus OnUpdate() override { return state; }
};

class SetQueueLength : public BTActionBase {
 public:
  SetQueueLength() = default;

  Engine::SharedGameObject queue;
  Engine::SharedInt length;

  void OnStart() override;
  Engine::TaskStatus OnUpdate() override { return status_; }

 private:
  Engine::TaskStatus status_ = Engine::TaskStatus::Success;
};

class WaitQueueAction : public BTActionBase {
 public:
  WaitQueueAction() = default;

  Engine::SharedGameObject truckActor;
  Engine::SharedGameObject queueObject;
  Engine::Ref<QueuePoint> queuePoint;
  Engine::TaskStatus state = Engine::TaskStatus::Inactive;

  void OnStart() override;
  Engine::TaskStatus OnUpdate() override;
};

// The QueuePoint of the task's queue object; logs and fails the run when there is none.
QueuePoint* QueuePointOf(BTActionBase& task, const Engine::SharedGameObject& queueObject);

}  // namespace GameLogic

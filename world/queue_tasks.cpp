/*
 * Lets behaviour-tree tasks drive a QueuePoint. OnStart looks the point up through QueuePointOf,
 * which also fails the run when there is none, and stores a status for OnUpdate to hand back. Only
 * the wait task keeps working across updates, polling the head until the right actor stands at the
 * point.
 */
#include "world/queue_tasks.h"

#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "world/nav_move.h"

namespace GameLogic {

QueuePoint* QueuePointOf(BTActionBase& task, const Engine::SharedGameObject& queueObject) {
  Engine::GameObject* go = queueObject.Value().Get();
  QueuePoint* point = go && go->alive() ? go->GetComponent<QueuePoint>() : nullptr;
  if (!point) {
    Engine::Log::Error("no QueuePoint on " +
                       (go ? go->name() : "an absent object (" + queueObject.Name() + ")"));
    task.ForceFinish();
  }
  return point;
}

void SetQueueAction::OnStart() {
  QueuePoint* point = QueuePointOf(*this, queue);
  if (!point) {
    state = Engine::TaskStatus::Failure;
    return;
  }
  if (type == QueueType::Enqueue) {
    state = point->Enqueue(value.Value().Get()) ? Engine::TaskStatus::Success : Engine::TaskStatus::Failure;
  } else {
    // The returned head is ignored, so an empty queue counts as Success too.
    point->Dequeue();
    state = Engine::TaskStatus::Success;
  }
}

void SetQueueLength::OnStart() {
  QueuePoint* point = QueuePointOf(*this, queue);
  status_ = point ? Engine::TaskStatus::Success : Engine::TaskStatus::Failure;
  // A smaller length evicts nobody: with 3 queued and length 1, Enqueue refuses until the queue is
  // down to 0.
  if (point) point->size = length.Value();
}

void WaitQueueAction::OnStart() {
  state = Engine::TaskStatus::Running;
  queuePoint = QueuePointOf(*this, queueObject);
  if (!queuePoint) state = Engine::TaskStatus::Failure;
}

Engine::TaskStatus WaitQueueAction::OnUpdate() {
  QueuePoint* point = queuePoint.Get();
  if (!point) return Engine::TaskStatus::Failure;
  Engine::GameObject* head = point->Peek().Get();
  // An empty queue or a destroyed head ends the wait with Failure; a live head that is another
  // actor or still too far away keeps it Running.
  if (!head || !head->alive()) {
    Engine::GameObject* go = queueObject.Value().Get();
    Engine::Log::Error((go ? go->name() : point->name()) + " 队列为空");
    state = Engine::TaskStatus::Failure;
  } else if (head == truckActor.Value().Get() &&
             Engine::Vector3::Distance(head->transform()->position(), point->transform()->position()) <
                 0.2f) {
    // The actor stays queued; leaving takes a separate Dequeue.
    if (auto* mover = head->GetComponent<NavMove>()) mover->OnMoveEnd();
    state = Engine::TaskStatus::Success;
  }
  return state;
}

}  // namespace GameLogic

/*
 * Keeps actors in line behind a scene point and walks them to the place their deque index gives
 * them. Enqueue appends and sends the newcomer to the last slot; Dequeue removes the head and
 * sends the rest to their lowered indices. Both go through WalkToSlot, which plays the walk
 * animation and leaves turning and idling to the arrival handler.
 */
#include "world/queue_point.h"

#include "platform/anim/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "world/nav_move.h"

namespace {

void PlayFromStart(Engine::GameObject* actor, const std::string& state) {
  if (auto* animator = actor->GetComponent<Engine::Animator>()) animator->Play(state, 0, 0.0f);
}

}  // namespace

Engine::Vector3 QueuePoint::SlotPosition(int index) const {
  // With the point at z = 10 facing +z and space 2, slot 0 is z = 10 and slot 2 is z = 6.
  return transform()->position() - transform()->forward() * (space * static_cast<float>(index));
}

void QueuePoint::WalkToSlot(Engine::GameObject* actor, GameLogic::NavMove* mover, int index) {
  PlayFromStart(actor, WalkAnim);
  // The handler may run after the actor or this point are gone: it holds handles only.
  Engine::Ref<Engine::GameObject> actorRef(actor);
  Engine::Ref<QueuePoint> self(this);
  mover->SetDestination(SlotPosition(index), [actorRef, self] {
    Engine::GameObject* a = actorRef.Get();
    QueuePoint* point = self.Get();
    if (!a || !point) return;
    a->transform()->SetForward(point->transform()->forward());
    PlayFromStart(a, point->IdleAnim);
  });
}

bool QueuePoint::Enqueue(Engine::GameObject* actor) {
  if (Count() >= size) return false;
  if (!actor || !actor->alive()) {
    Engine::Log::Error("QueuePoint " + name() + ": an absent actor cannot join");
    return false;
  }
  auto* mover = actor->GetComponent<GameLogic::NavMove>();
  if (!mover) {
    Engine::Log::Error(actor->name() + "没有寻路组件");
    return false;
  }
  // Appended before the walk starts, so Count() - 1 is the newcomer's own index; the refusals
  // above leave the queue unchanged.
  queue.emplace_back(actor);
  WalkToSlot(actor, mover, Count() - 1);
  return true;
}

Engine::Ref<Engine::GameObject> QueuePoint::Dequeue() {
  if (queue.empty()) return {};
  Engine::Ref<Engine::GameObject> head = queue.front();
  queue.pop_front();
  // The pop lowered the indices, so i is already the new slot; a destroyed actor keeps its index
  // and leaves a gap in the line.
  for (int i = 0; i < Count(); ++i) {
    Engine::GameObject* actor = queue[i].Get();
    if (!actor) continue;  // destroyed while queued: nothing to walk
    auto* mover = actor->GetComponent<GameLogic::NavMove>();
    if (!mover) {
      Engine::Log::Error(actor->name() + "没有寻路组件");
      continue;
    }
    WalkToSlot(actor, mover, i);
  }
  return head;
}

Engine::Ref<Engine::GameObject> QueuePoint::Peek() const {
  return queue.empty() ? Engine::Ref<Engine::GameObject>() : queue.front();
}

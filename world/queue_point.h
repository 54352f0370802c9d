// QueuePoint: a walking queue behind a point of the scene. Actors join at the back and walk to
// their slot with their NavMove (slot i lies space x i behind the point, against its forward
// direction); when the head leaves, the others walk up one slot each.
#pragma once

#include <deque>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/math/vector3.h"

namespace GameLogic {
class NavMove;
}

class QueuePoint final : public Engine::Component {
 public:
  QueuePoint() = default;

  // Capacity.
  int size = 0;
  // Distance between slots.
  float space = 0.0f;
  // Head first. Actors destroyed while queued stay until a Dequeue reaches them.
  std::deque<Engine::Ref<Engine::GameObject>> queue;
  std::string WalkAnim = "Walk";
  std::string IdleAnim = "Idle";

  int Count() const { return static_cast<int>(queue.size()); }
  // False when the queue is full, or when the actor cannot walk (no NavMove: logged, and the
  // actor does not stay queued).
  bool Enqueue(Engine::GameObject* actor);
  // The former head (absent when the queue was empty); the others walk up one slot.
  Engine::Ref<Engine::GameObject> Dequeue();
  Engine::Ref<Engine::GameObject> Peek() const;
  Engine::Vector3 SlotPosition(int index) const;

 private:
  void WalkToSlot(Engine::GameObject* actor, GameLogic::NavMove* mover, int index);
};

// Engine::NavMeshAgent: the headless navigation agent. While enabled and not stopped it walks
// straight towards its destination at speed x game delta per frame (clamped at the
// destination). Tests mark it `blocked` to make it stand still without being stopped.
#pragma once

#include "platform/engine/component.h"
#include "platform/math/vector3.h"

namespace Engine {

class NavMeshAgent final : public Component {
 public:
  NavMeshAgent() = default;

  float speed = 3.5f;
  bool isStopped = false;
  // Stand-in switch: a blocked agent keeps its path but makes no progress.
  bool blocked = false;

  Vector3 velocity() const { return velocity_; }
  void SetVelocity(const Vector3& velocity) { velocity_ = velocity; }
  Vector3 destination() const { return destination_; }
  bool hasPath() const { return hasPath_; }
  // Refused (false, with an error line) while the agent is disabled, as the engine does;
  // a non-finite destination is refused too.
  bool SetDestination(const Vector3& target);
  void ResetPath() { hasPath_ = false; }
  // Places the agent's object at once.
  void Warp(const Vector3& position);

  // One step of game time; Update calls it with the frame's delta.
  void Step(float deltaTime);
  void Update() override;

 private:
  Vector3 destination_;
  Vector3 velocity_;
  bool hasPath_ = false;
};

}  // namespace Engine

// GameLogic::MoveAction: the tree task that moves an actor to a destination, straight (turning
// towards the way or not) with its own per-tick steps, or over the navigation mesh through the
// actor's NavMove; it plays a start and an end animation.
#pragma once

#include <memory>
#include <string>

#include "platform/bt/shared_variable.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/math/vector3.h"
#include "world/bt_action_base.h"
#include "world/nav_move.h"

namespace GameLogic {

class MoveAction : public BTActionBase {
 public:
  MoveAction() = default;

  Engine::SharedGameObject ActorSelf;
  Engine::SharedVector3 Destination;
  GameLogic::EPathFindingType EPathFindingType = GameLogic::EPathFindingType::Direct;
  Engine::SharedFloat MoveSpeed = 5.0f;
  // Above 0: the straight kinds derive the speed from it (written into MoveSpeed).
  Engine::SharedFloat MoveTime = -1.0f;
  Engine::SharedString MoveStartAnimName = std::string("Walk");
  Engine::SharedString MoveEndAnimName = std::string("Idle");
  // Horizontal jitter of the destination.
  float OffsetR = 0.0f;

  Engine::Ref<Engine::GameObject> _actorSelf;
  Engine::Ref<NavMove> _navMeshAgent;
  bool _navMoveArrived = false;
  bool _isMoveStart = false;
  Engine::Vector3 _targetPos;

  void OnStart() override;
  Engine::TaskStatus OnUpdate() override;
  // A navigation move still under way belongs to an ended task: its handler is neutralised.
  void OnEnd() override;

 private:
  // False when the move cannot begin (the run was failed).
  bool BeginMove(Engine::GameObject* actor);
  void EndMove(Engine::GameObject* actor);
  void StraightStep(Engine::GameObject* actor, bool turn);

  // Shared with the navigation handler, which may outlive this task.
  struct Arrival {
    bool arrived = false;
    bool live = true;
  };
  std::shared_ptr<Arrival> arrival_;
};

}  // namespace GameLogic

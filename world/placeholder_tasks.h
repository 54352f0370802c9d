// The spot-reservation tasks: place, release or read a reservation of the run's area
// (PlaceholderAction), and pick a random free spot among numbered children of a root
// (GetRandomPlaceholderAction, which only reads reservations).
#pragma once

#include "platform/bt/shared_variable.h"
#include "platform/bt/task_status.h"
#include "world/bt_action_base.h"
#include "world/placeholder_manager.h"

namespace GameLogic {

enum class EPlaceType { Place = 0, Remove = 1, Get = 2 };

class PlaceholderAction : public BTActionBase {
 public:
  PlaceholderAction() = default;

  EPlaceType Type = EPlaceType::Place;
  Engine::SharedString Key;
  Engine::SharedGameObject Actor;

  // A Type outside the members raises ArgumentError. Without a run or a manager the run fails.
  void OnStart() override;
  Engine::TaskStatus OnUpdate() override { return status_; }

 private:
  Engine::TaskStatus status_ = Engine::TaskStatus::Success;
};

class GetRandomPlaceholderAction : public BTActionBase {
 public:
  GetRandomPlaceholderAction() = default;

  Engine::SharedGameObject root;
  Engine::SharedInt count;
  Engine::SharedString Key;
  Engine::SharedInt outputInt;
  Engine::SharedGameObject outputObj;
  Engine::SharedString outputKey;

  void OnStart() override;
  Engine::TaskStatus OnUpdate() override { return status_; }

 private:
  Engine::TaskStatus status_ = Engine::TaskStatus::Success;
};

// The current manager and the run's info, or nullptr after logging and failing the run.
PlaceholderManager* PlaceholderManagerFor(BTActionBase& task, const BehaviorInfo*& info);

}  // namespace GameLogic

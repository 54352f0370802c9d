// The short tree tasks: each does its work when it starts and ends in the same tick. They end
// or report on the run (FinishAction, CheckOutAction, WaitDestroyAction), create objects the
// run removes again (CreateSceneObjectAction), record snapshots (SnapshotAction), pick values
// and objects for later tasks, and dress a character (ChangeSkin). The five global tasks need
// no run.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/bt/shared_variable.h"
#include "platform/bt/task_status.h"
#include "platform/bt/tree_task.h"
#include "platform/engine/resources.h"
#include "world/bt_action_base.h"
#include "world/object_param.h"

namespace GameLogic {

class ChangeSkin : public BTActionBase {
 public:
  Engine::SharedGameObject Actor;
  Engine::SharedString Skin;
  void OnStart() override;
  Engine::TaskStatus OnUpdate() override { return status_; }

 private:
  Engine::TaskStatus status_ = Engine::TaskStatus::Success;
};

class CheckOutAction : public BTActionBase {
 public:
  void OnStart() override;
};

class FinishAction : public BTActionBase {
 public:
  bool Fail = false;
  void OnStart() override;
};

class GetActorAction : public BTActionBase {
 public:
  ObjectParam Param;
  Engine::SharedGameObject Actor;
  void OnStart() override;
};

class CreateSceneObjectAction : public BTActionBase {
 public:
  std::shared_ptr<Engine::ObjectTemplate> ObjectTemplate;
  Engine::SharedGameObject storedValue;
  Engine::SharedBool Revertible = true;
  void OnStart() override;
  // Success on the first update; Failure when there was no template.
  Engine::TaskStatus OnUpdate() override { return status_; }

 private:
  Engine::TaskStatus status_ = Engine::TaskStatus::Success;
};

class WaitDestroyAction : public BTActionBase {
 public:
  void OnStart() override;
};

class SnapshotAction : public BTActionBase {
 public:
  Engine::SharedGameObject Actor;
  bool Destroy = false;
  bool Position = false;
  bool Animator = false;
  bool NavAgent = false;
  bool Server = false;
  bool isActive = false;
  void OnStart() override;
  Engine::TaskStatus OnUpdate() override { return status_; }

 private:
  Engine::TaskStatus status_ = Engine::TaskStatus::Success;
};

}  // namespace GameLogic

class GetActorNode : public Engine::ActionTask {
 public:
  Engine::SharedGameObject Actor;
  Engine::SharedString Key;
  Engine::SharedGameObject Root;
  void OnStart() override;
  Engine::TaskStatus OnUpdate() override { return status_; }

 private:
  Engine::TaskStatus status_ = Engine::TaskStatus::Success;
};

class GetName : public Engine::ActionTask {
 public:
  Engine::SharedGameObject target;
  Engine::SharedString name;
  void OnStart() override;
  Engine::TaskStatus OnUpdate() override { return status_; }

 private:
  Engine::TaskStatus status_ = Engine::TaskStatus::Success;
};

class GetRandomEulerAngle : public Engine::ActionTask {
 public:
  Engine::SharedVector3 storeValue;
  void OnStart() override;
};

class GetRandomPosition : public Engine::ActionTask {
 public:
  enum class Type { Sphere = 0, Box = 1, Circl = 2 };
  Type type = Type::Sphere;
  Engine::SharedFloat radius;
  Engine::SharedVector3 range;
  Engine::SharedQuaternion rotation;
  Engine::SharedVector3 storeValue;
  void OnStart() override;
};

class IntDictionary : public Engine::ActionTask {
 public:
  std::vector<Engine::SharedInt> keys;
  std::vector<Engine::SharedInt> values;
  std::map<int, int> dict;
  Engine::SharedInt input;
  Engine::SharedInt ouput;
  // Fills dict (the first pair of a key wins, also across starts). More keys than values is
  // logged and fails the task.
  void OnStart() override;
  Engine::TaskStatus OnUpdate() override;

 private:
  bool broken_ = false;
};

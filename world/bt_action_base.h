// GameLogic::BTActionBase and GameLogic::BTConditionalBase: the bases of the game's tree tasks.
// They give a task its owning run (GameLogic::Behavior on the object that carries the tree) and
// that run's node, a forced end of the run (once per task), and the resolution of object
// parameters: a run-info object by node type, or a scene object by path (found also below
// inactive roots). Every lookup failure is logged and gives nullptr.
#pragma once

#include <string>
#include <string_view>

#include "platform/bt/tree_task.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "world/behavior.h"
#include "world/behavior_node.h"
#include "world/object_param.h"

namespace GameLogic {

// The part both bases share; Base is the runtime's action or conditional task.
template <class Base>
class BTTaskBase : public Base {
 public:
  // The owning run, found on first use and kept; logs "错误,缺少Behavior组件" when none.
  GameLogic::Behavior* Behavior();
  // The owning run's node (on the run's object or an ancestor); logs "错误,缺少BehaviorNode组件".
  GameLogic::BehaviorNode* BehaviorNode();

  // The named object; logs two lines naming the type, the path and the tree when absent.
  Engine::GameObject* GetObject(const ObjectParam& param);
  // The scene object at the path; logs the task's comment and the path when absent.
  Engine::GameObject* GetWorldObject(std::string_view path);

  static Engine::GameObject* FindSceneObject(std::string_view path);
  static Engine::GameObject* FindRootSceneObject(std::string_view name);

  Engine::Ref<GameLogic::Behavior> _behavior;
  Engine::Ref<GameLogic::BehaviorNode> _behaviorNode;
  // Set by the first forced end; kept across restarts of the run.
  bool _isForceFinished = false;

 protected:
  BTTaskBase() = default;
  virtual Engine::GameObject* ResolveNode(ENodeType type, std::string_view path) = 0;
  // The forced end once the flag is set: a run to end, or (without one) stopping the tree.
  void ForceEnd(bool asFailure);
  std::string TreeNameForLog();
};

class BTActionBase : public BTTaskBase<Engine::ActionTask> {
 public:
  // Fails the run (Fail(false): a root run plays back, then onfailed), once per task.
  void ForceFinish() {
    if (_isForceFinished) return;
    _isForceFinished = true;
    ForceEnd(true);
  }
  // World: GetWorldObject(path); the other members: the run info's field of that name (path
  // ignored); any other value: nullptr.
  Engine::GameObject* GetObjectNode(ENodeType type, std::string_view path);

  // The run info's fields; the text is ignored.
  Engine::GameObject* GetTruck(std::string_view = {});
  Engine::GameObject* GetTruckActor(std::string_view = {});
  Engine::GameObject* GetArea(std::string_view = {});
  Engine::GameObject* GetPark(std::string_view = {});
  Engine::GameObject* GetAreaPoints(std::string_view = {});
  Engine::GameObject* GetPersonPoints(std::string_view = {});

 protected:
  BTActionBase() = default;
  Engine::GameObject* ResolveNode(ENodeType type, std::string_view path) override {
    return GetObjectNode(type, path);
  }

 private:
  Engine::GameObject* InfoField(ENodeType type);
};

class BTConditionalBase : public BTTaskBase<Engine::ConditionalTask> {
 public:
  // Finishes the run with playback (Finish(true): then onfinish), once per task.
  void ForceFinish() {
    if (_isForceFinished) return;
    _isForceFinished = true;
    ForceEnd(false);
  }
  // World: GetWorldObject(path); every other type gives nullptr.
  Engine::GameObject* GetObjectNode(ENodeType type, std::string_view path);

 protected:
  BTConditionalBase() = default;
  Engine::GameObject* ResolveNode(ENodeType type, std::string_view path) override {
    return GetObjectNode(type, path);
  }
};

extern template class BTTaskBase<Engine::ActionTask>;
extern template class BTTaskBase<Engine::ConditionalTask>;

}  // namespace GameLogic

/*
 * Lets tree tasks reach their run, its info objects and scene objects, and lets them force the run
 * to end. Object lookups go from GetObject through the virtual ResolveNode, so action tasks can
 * name the run's info objects while conditional tasks can name only scene paths. Handles to the
 * run and its node are filled on first use and looked up again when they no longer resolve.
 * Failures are logged on the way and surface as null, so callers must check each result.
 */
#include "world/bt_action_base.h"

#include "core/scene_object_util.h"
#include "platform/bt/behavior_tree.h"
#include "platform/engine/log.h"

namespace GameLogic {

// A value outside the enum, which a cast can produce, matches no case and is printed as its
// number: 9 gives "9". This keeps the error lines of GetObject meaningful for bad data.
std::string ENodeTypeName(ENodeType type) {
  switch (type) {
    case ENodeType::World:
      return "World";
    case ENodeType::Truck:
      return "Truck";
    case ENodeType::TruckActor:
      return "TruckActor";
    case ENodeType::Area:
      return "Area";
    case ENodeType::Park:
      return "Park";
    case ENodeType::AreaPoints:
      return "AreaPoints";
    case ENodeType::PersonPoints:
      return "PersonPoints";
  }
  return std::to_string(static_cast<int>(type));
}

// The table is built on the first call and shared afterwards. Its strings are the names tree
// assets use, so renaming one breaks assets that contain it. A new node type needs an entry here,
// in ENodeTypeName and in InfoField.
const std::shared_ptr<const Engine::TaskFieldTable>& ObjectParamFields() {
  static const std::shared_ptr<const Engine::TaskFieldTable> table =
      Engine::MakeRecordTable<ObjectParam>([](Engine::TaskFieldBuilder<ObjectParam>& b) {
        b.EnumField("Type", &ObjectParam::Type,
                    {{"World", ENodeType::World},
                     {"Truck", ENodeType::Truck},
                     {"TruckActor", ENodeType::TruckActor},
                     {"Area", ENodeType::Area},
                     {"Park", ENodeType::Park},
                     {"AreaPoints", ENodeType::AreaPoints},
                     {"PersonPoints", ENodeType::PersonPoints}})
            .Field("Param", &ObjectParam::Param);
      });
  return table;
}

template <class Base>
GameLogic::Behavior* BTTaskBase<Base>::Behavior() {
  // One handle resolve on the common path: tasks ask for their run on every step.
  if (GameLogic::Behavior* kept = _behavior.Live()) return kept;
  Engine::GameObject* owner = this->gameObject();
  // A failed lookup stores an empty handle, so the next call searches, and logs, again. A run
  // component added later is therefore still found.
  _behavior = owner != nullptr ? owner->GetComponent<GameLogic::Behavior>() : nullptr;
  GameLogic::Behavior* found = _behavior.Live();
  if (found == nullptr) Engine::Log::Error("错误,缺少Behavior组件");
  return found;
}

template <class Base>
GameLogic::BehaviorNode* BTTaskBase<Base>::BehaviorNode() {
  if (GameLogic::BehaviorNode* kept = _behaviorNode.Live()) return kept;
  Engine::GameObject* owner = this->gameObject();
  _behaviorNode = owner != nullptr ? owner->GetComponentInParent<GameLogic::BehaviorNode>(true) : nullptr;
  GameLogic::BehaviorNode* found = _behaviorNode.Live();
  if (found == nullptr) Engine::Log::Error("错误,缺少BehaviorNode组件");
  return found;
}

template <class Base>
Engine::GameObject* BTTaskBase<Base>::FindSceneObject(std::string_view path) {
  return Template::SceneObjectUtil::FindSceneObject(path);
}

template <class Base>
Engine::GameObject* BTTaskBase<Base>::FindRootSceneObject(std::string_view name) {
  return Template::SceneObjectUtil::FindRootSceneObject(name);
}

template <class Base>
Engine::GameObject* BTTaskBase<Base>::GetWorldObject(std::string_view path) {
  Engine::GameObject* found = FindSceneObject(path);
  // The comment is authored text: it leads the line as is, never as a format.
  if (found == nullptr)
    Engine::Log::Error(this->comment() + "GetWorldActorNode为空,参数:" + std::string(path));
  return found;
}

// Prefers the run's own asset and falls back to the asset of the tree. Without a run, Behavior()
// logs its own error first, so that line precedes the one being built here.
template <class Base>
std::string BTTaskBase<Base>::TreeNameForLog() {
  if (GameLogic::Behavior* run = Behavior()) {
    return run->_externalBehavior ? run->_externalBehavior->name() : std::string();
  }
  Engine::BehaviorTree* tree = this->tree();
  return tree != nullptr && tree->asset() ? tree->asset()->name() : std::string();
}

template <class Base>
Engine::GameObject* BTTaskBase<Base>::GetObject(const ObjectParam& param) {
  const std::string& path = param.Param.Value();
  // For World, GetWorldObject has already logged its own line when this gives null, so a missing
  // path produces three lines while a missing info object produces two.
  Engine::GameObject* found = ResolveNode(param.Type, path);
  if (found == nullptr) {
    Engine::Log::Error("行为节点为空,参数:" + ENodeTypeName(param.Type) + "," + path);
    Engine::Log::Error("行为节点为空,行为树:" + TreeNameForLog());
  }
  return found;
}

template <class Base>
void BTTaskBase<Base>::ForceEnd(bool asFailure) {
  // The run's callbacks execute inside these calls. Both ForceFinish methods set _isForceFinished
  // beforehand, so a callback that forces the same task again returns at once.
  if (GameLogic::Behavior* run = Behavior()) {
    if (asFailure) {
      run->Fail(false);
    } else {
      run->Finish(true);
    }
    return;
  }
  // No run to end: stop the tree so the task that cannot do its job does not run on.
  if (Engine::BehaviorTree* tree = this->tree()) tree->DisableTree();
}

// The member templates are defined in this file and the header declares these two instantiations
// extern. Another Base would need a line in both places, or its users would not link.
template class BTTaskBase<Engine::ActionTask>;
template class BTTaskBase<Engine::ConditionalTask>;

Engine::GameObject* BTActionBase::InfoField(ENodeType type) {
  GameLogic::Behavior* run = Behavior();
  // A run can exist without info, so the pointer is checked before it is dereferenced.
  if (run == nullptr || !run->Info) return nullptr;
  const BehaviorInfo& info = *run->Info;
  switch (type) {
    case ENodeType::Truck:
      return info.Truck.Live();
    case ENodeType::TruckActor:
      return info.TruckActor.Live();
    case ENodeType::Area:
      return info.Area.Live();
    case ENodeType::Park:
      return info.Park.Live();
    case ENodeType::AreaPoints:
      return info.AreaPoints.Live();
    case ENodeType::PersonPoints:
      return info.PersonPoints.Live();
    case ENodeType::World:
      break;
  }
  // Reached for World, which has no info field, and for numbers outside the enum. Nothing is
  // logged here; GetObject reports the null, but direct callers such as GetTruck stay silent about
  // an empty field.
  return nullptr;
}

Engine::GameObject* BTActionBase::GetObjectNode(ENodeType type, std::string_view path) {
  if (type == ENodeType::World) return GetWorldObject(path);
  return InfoField(type);
}

Engine::GameObject* BTActionBase::GetTruck(std::string_view) {
  return InfoField(ENodeType::Truck);
}
Engine::GameObject* BTActionBase::GetTruckActor(std::string_view) {
  return InfoField(ENodeType::TruckActor);
}
Engine::GameObject* BTActionBase::GetArea(std::string_view) {
  return InfoField(ENodeType::Area);
}
Engine::GameObject* BTActionBase::GetPark(std::string_view) {
  return InfoField(ENodeType::Park);
}
Engine::GameObject* BTActionBase::GetAreaPoints(std::string_view) {
  return InfoField(ENodeType::AreaPoints);
}
Engine::GameObject* BTActionBase::GetPersonPoints(std::string_view) {
  return InfoField(ENodeType::PersonPoints);
}

// Info types give null without a log line or a look at the run; when the call came through
// GetObject, that method adds its two lines.
Engine::GameObject* BTConditionalBase::GetObjectNode(ENodeType type, std::string_view path) {
  if (type == ENodeType::World) return GetWorldObject(path);
  return nullptr;
}

}  // namespace GameLogic

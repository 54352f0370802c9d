// GameLogic::ObjectParam: a tree-task field that names an object for the task: one of the run
// info's objects (GameLogic::ENodeType) or, for World, the scene object at a path held in a text
// variable of the tree. Tasks register it with RecordField and ObjectParamFields().
#pragma once

#include <memory>
#include <string>

#include "platform/bt/shared_variable.h"
#include "platform/bt/task_field.h"

namespace GameLogic {

enum class ENodeType {
  World = 0,
  Truck = 1,
  TruckActor = 2,
  Area = 3,
  Park = 4,
  AreaPoints = 5,
  PersonPoints = 6
};

// The member name ("World", "Park"); the number as text for any other value.
std::string ENodeTypeName(ENodeType type);

struct ObjectParam {
  ENodeType Type = ENodeType::World;
  // The scene path when Type is World; ignored otherwise.
  Engine::SharedString Param;
};

// The record table of ObjectParam for a task's field table:
//   .RecordField("Target", &MoveAction::Target, GameLogic::ObjectParamFields())
// The asset writes {"Type": "Park"} or {"Type": "World", "Param": {"var": "Path"}}; a Type
// number outside the members is kept (the lookup then gives absent).
const std::shared_ptr<const Engine::TaskFieldTable>& ObjectParamFields();

}  // namespace GameLogic

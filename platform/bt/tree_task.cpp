/*
 * Reaches the owning component's object and transform for a task, null without a component, and
 * names statuses.
 */
#include "platform/bt/tree_task.h"

#include "platform/bt/behavior_tree.h"

namespace Engine {

// Gives comment_ and typeName_ a valid target until TreeInstance sets them; built on first use.
const std::string& TreeTask::Empty() {
  static const std::string empty;
  return empty;
}

GameObject* TreeTask::gameObject() const {
  return tree_ ? tree_->gameObject() : nullptr;
}

Transform* TreeTask::transform() const {
  return tree_ ? tree_->transform() : nullptr;
}

const char* TaskStatusName(TaskStatus status) {
  switch (status) {
    case TaskStatus::Inactive:
      return "Inactive";
    case TaskStatus::Failure:
      return "Failure";
    case TaskStatus::Success:
      return "Success";
    case TaskStatus::Running:
      return "Running";
  }
  return "?";
}

}  // namespace Engine

/*
 * Keeps task types in a map ordered by name, each entry pairing a heap-held TaskType with the C++
 * type name that registered it. Add creates or renews an entry for Register to fill in; Find and
 * Types hand out pointers to those heap objects, which last until Reset.
 */
#include "platform/bt/task_registry.h"

namespace Engine {

TaskRegistry& TaskRegistry::Instance() {
  static TaskRegistry registry;
  return registry;
}

TaskType& TaskRegistry::Add(std::string name, const char* cppType) {
  if (name.empty()) throw ArgumentError("A tree task type needs a name");
  if (name == "Sequence" || name == "Selector") throw ArgumentError("Reserved tree task name: " + name);
  auto found = types_.find(name);
  if (found != types_.end()) {
    if (found->second.cppType != cppType) throw ArgumentError("Tree task name registered twice: " + name);
    // Same type again: its table starts afresh; keep the object so loaded assets stay valid.
    found->second.type->fields = TaskFieldTable();
    return *found->second.type;
  }
  auto type = std::make_unique<TaskType>();
  type->name = name;
  TaskType& ref = *type;
  // Only the owning pointer moves into the map, not the TaskType, so ref stays valid.
  types_.emplace(std::move(name), Entry{cppType, std::move(type)});
  return ref;
}

const TaskType* TaskRegistry::Find(std::string_view name) const {
  auto found = types_.find(name);
  return found == types_.end() ? nullptr : found->second.type.get();
}

std::vector<const TaskType*> TaskRegistry::Types() const {
  std::vector<const TaskType*> out;
  for (const auto& [name, entry] : types_) out.push_back(entry.type.get());
  return out;
}

void TaskRegistry::Reset() {
  types_.clear();
}

}  // namespace Engine

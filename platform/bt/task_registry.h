// Engine::TaskRegistry: tree task types by name, each with a factory and a field table. Each
// library registers its tasks in its explicit Register...(registry) function; names are the
// script path without "host." ("GameLogic.MoveAction"), global-namespace tasks go by their
// bare name ("GetName"). "Sequence" and "Selector" are the runtime's own composites.
//
//   TaskRegistry::Instance().Register<MoveAction>("GameLogic.MoveAction")
//       .Field("ActorSelf", &MoveAction::ActorSelf)
//       .Field("MoveSpeed", &MoveAction::MoveSpeed);
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/bt/task_field.h"
#include "platform/bt/tree_task.h"

namespace Engine {

struct TaskType {
  std::string name;
  size_t size = 0;
  size_t align = 0;
  // Constructs the task in memory of size and align; the object's own address is memory.
  TreeTask* (*construct)(void* memory) = nullptr;
  bool isConditional = false;
  TaskFieldTable fields;
};

class TaskRegistry {
 public:
  // The process's registry.
  static TaskRegistry& Instance();

  // Names T and starts its field table afresh. An empty or reserved name, or a name held by
  // another type, raises ArgumentError.
  template <class T>
  TaskFieldBuilder<T> Register(std::string name) {
    static_assert(std::is_base_of_v<TreeTask, T>,
                  "tree tasks derive from Engine::ActionTask or Engine::ConditionalTask");
    static_assert(std::is_default_constructible_v<T>);
    TaskType& type = Add(std::move(name), typeid(T).name());
    type.size = sizeof(T);
    type.align = alignof(T);
    type.construct = [](void* memory) -> TreeTask* { return new (memory) T(); };
    type.isConditional = std::is_base_of_v<ConditionalTask, T>;
    return TaskFieldBuilder<T>(type.fields);
  }

  const TaskType* Find(std::string_view name) const;
  // Registered types sorted by name.
  std::vector<const TaskType*> Types() const;
  // Forgets every registration; for tests. Tree assets loaded before keep pointers to the
  // old types, so drop them first.
  void Reset();

 private:
  TaskType& Add(std::string name, const char* cppType);

  struct Entry {
    std::string cppType;
    std::unique_ptr<TaskType> type;
  };
  std::map<std::string, Entry, std::less<>> types_;
};

}  // namespace Engine

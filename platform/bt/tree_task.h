// Engine::TreeTask is the base of every tree task; Engine::ActionTask and Engine::ConditionalTask are the
// two bases that game tasks derive from. A tree calls a task's steps: OnStart when the task
// begins, OnUpdate in the same tick and then once per tick while it answers Running, and OnEnd
// once after it completes or when the tree stops while it runs.
#pragma once

#include <string>

#include "platform/bt/task_status.h"

namespace Engine {

class BehaviorTree;
class GameObject;
class Transform;
class TreeInstance;

class TreeTask {
 public:
  virtual ~TreeTask() = default;
  TreeTask(const TreeTask&) = delete;
  TreeTask& operator=(const TreeTask&) = delete;

  // Once, before the tree first starts, after the fields are bound.
  virtual void OnAwake() {}
  virtual void OnStart() {}
  // A task without an update step of its own succeeds in the tick it starts.
  virtual TaskStatus OnUpdate() { return TaskStatus::Success; }
  virtual void OnEnd() {}

  // The tree component that runs this task; nullptr for a tree ticked without a component.
  BehaviorTree* tree() const { return tree_; }
  // The object that carries the tree, or nullptr.
  GameObject* gameObject() const;
  Transform* transform() const;
  // The comment the tree asset gives this task; empty when none.
  const std::string& comment() const { return *comment_; }
  // The registry name ("GameLogic.MoveAction").
  const std::string& typeName() const { return *typeName_; }
  // The result of the last step; Inactive before the first.
  TaskStatus status() const { return status_; }

 protected:
  TreeTask() = default;

 private:
  friend class TreeInstance;
  static const std::string& Empty();

  BehaviorTree* tree_ = nullptr;
  const std::string* comment_ = &Empty();
  const std::string* typeName_ = &Empty();
  TaskStatus status_ = TaskStatus::Inactive;
};

// Base of tasks that act on the world.
class ActionTask : public TreeTask {
 protected:
  ActionTask() = default;
};

// Base of tasks that test a condition.
class ConditionalTask : public TreeTask {
 protected:
  ConditionalTask() = default;
};

}  // namespace Engine

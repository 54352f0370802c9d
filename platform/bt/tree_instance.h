// Engine::TreeInstance: one built tree: its own tasks (one block of storage, bound to its own
// variables) and the walk that ticks them. A BehaviorTree component holds one; tests and
// benchmarks may tick one directly. Only Sequence and Selector compose, so a running tree has
// exactly one current task; a tick resumes it and goes on through the composites in the same
// tick until a task answers Running or the root completes. Ticks do not allocate.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/bt/shared_variable.h"
#include "platform/bt/tree_asset.h"
#include "platform/bt/tree_task.h"

namespace Engine {

class BehaviorTree;

class TreeInstance {
 public:
  // Builds the tasks and binds their fields; FieldBindError (a FormatError) when a field does
  // not bind, which cannot happen for an asset that Parse accepted.
  explicit TreeInstance(std::shared_ptr<const TreeAsset> asset, BehaviorTree* owner = nullptr);
  ~TreeInstance();
  TreeInstance(const TreeInstance&) = delete;
  TreeInstance& operator=(const TreeInstance&) = delete;

  const TreeAsset& asset() const { return *asset_; }
  const std::shared_ptr<const TreeAsset>& sharedAsset() const { return asset_; }

  // Starts from the root; the first task starts at the next tick. Ignored while running.
  // Called inside a step of this tree after Stop, the tree starts afresh once that stop is done.
  void Start();
  // Ends the current task (its OnEnd runs) and stops. Inside a step of this tree it takes
  // effect when the step returns: no further step of this tree runs in that tick.
  void Stop();
  void Tick();

  bool running() const { return running_; }
  // Running while running; Inactive before the first start and after Stop; otherwise the
  // root's result.
  TaskStatus status() const { return running_ ? TaskStatus::Running : status_; }
  // When the root completes, start again from the root at the next tick.
  bool restartWhenComplete = false;
  // True while one of this tree's steps runs.
  bool inStep() const { return inStep_; }

  // The task of a node (nullptr for composites).
  TreeTask* task(size_t node) const { return tasks_[node]; }
  // The task that runs now or resumes at the next tick; nullptr when none.
  TreeTask* currentTask() const { return running_ && current_ >= 0 ? tasks_[current_] : nullptr; }
  size_t nodeCount() const { return tasks_.size(); }

  // The variable's storage when it exists and holds a T; nullptr otherwise.
  template <class T>
  T* FindVariable(std::string_view name) {
    int index = asset_->FindVariable(name);
    return index < 0 ? nullptr : std::get_if<T>(&variables_[index]);
  }
  std::vector<VariableValue>& variables() { return variables_; }

 private:
  struct BlockDeleter {
    size_t align;
    void operator()(std::byte* block) const;
  };

  void CallStart(TreeTask* task);
  TaskStatus CallUpdate(TreeTask* task);
  void CallEnd(TreeTask* task);
  void Complete(TaskStatus result);
  void FinishStop();
  void Report(const TreeTask* task, const char* step, const char* what) const;

  std::shared_ptr<const TreeAsset> asset_;
  BehaviorTree* owner_;
  std::vector<VariableValue> variables_;
  std::unique_ptr<std::byte[], BlockDeleter> block_;
  std::vector<TreeTask*> tasks_;
  const TreeLink* links_ = nullptr;
  int32_t current_ = -1;  // the current task's node, or -1 to enter the root at the next tick
  bool running_ = false;
  bool started_ = false;  // the current task has started and not yet ended
  bool awoken_ = false;
  bool inStep_ = false;
  bool stopRequested_ = false;
  bool startRequested_ = false;
  TaskStatus status_ = TaskStatus::Inactive;
};

}  // namespace Engine

/*
 * Builds a runnable copy of a tree asset and walks it tick by tick. The constructor copies the
 * variables, places the tasks in one aligned block and binds their fields. Start wakes the tasks
 * once and arms the walk; Tick goes down to a task, runs its steps through the Call helpers, and
 * climbs with the result until a task stays Running or the root completes. While inStep_ is set,
 * Start and Stop from inside a task only leave requests, which are settled after the step returns.
 */
#include "platform/bt/tree_instance.h"

#include <exception>
#include <new>
#include <string>

#include "platform/bt/behavior_tree.h"
#include "platform/bt/task_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace Engine {

// Frees memory only, so task destructors must have run by then; align must equal the alignment the
// block was allocated with.
void TreeInstance::BlockDeleter::operator()(std::byte* block) const {
  ::operator delete(block, std::align_val_t(align));
}

TreeInstance::TreeInstance(std::shared_ptr<const TreeAsset> asset, BehaviorTree* owner)
    : asset_(std::move(asset)), owner_(owner), block_(nullptr, BlockDeleter{alignof(std::max_align_t)}) {
  if (!asset_) throw ArgumentError("A tree needs an asset");
  const TreeAsset& a = *asset_;
  variables_.reserve(a.variables().size());
  for (const auto& variable : a.variables()) variables_.push_back(variable.initial);

  const auto& nodes = a.nodes();
  // One slot per node, null for composites; if construction throws, the catch below destroys just
  // the slots filled so far.
  tasks_.assign(nodes.size(), nullptr);
  links_ = a.links().data();
  if (a.taskBytes() > 0) {
    block_ = std::unique_ptr<std::byte[], BlockDeleter>(
        static_cast<std::byte*>(::operator new(a.taskBytes(), std::align_val_t(a.taskAlign()))),
        BlockDeleter{a.taskAlign()});
  }
  BindContext context(a.variables(), variables_);
  try {
    for (size_t i = 0; i < nodes.size(); ++i) {
      const TreeNode& node = nodes[i];
      if (node.kind != TreeNodeKind::Task) continue;
      void* memory = block_.get() + a.taskOffsets()[i];
      TreeTask* task = node.type->construct(memory);
      tasks_[i] = task;
      task->tree_ = owner_;
      task->comment_ = &node.comment;
      task->typeName_ = &node.typeName;
      node.type->fields.BindAll(memory, node.fields, context);
    }
  } catch (...) {
    // The destructor does not run for a constructor that throws, so finished tasks are destroyed
    // here; block_ then frees the memory itself.
    for (TreeTask* task : tasks_) {
      if (task) task->~TreeTask();
    }
    throw;
  }
}

TreeInstance::~TreeInstance() {
  for (TreeTask* task : tasks_) {
    if (task) task->~TreeTask();
  }
}

void TreeInstance::Report(const TreeTask* task, const char* step, const char* what) const {
  std::string line = "Tree task " + task->typeName();
  if (!task->comment().empty()) line += " (" + task->comment() + ")";
  line += " of \"" + asset_->name() + "\"";
  if (owner_ && owner_->gameObject()) line += " on " + owner_->gameObject()->name();
  line += std::string(" raised in ") + step + ": " + what;
  Log::Exception(line);
}

// A throw from OnStart is logged, not passed on, and the task still gets its update.
void TreeInstance::CallStart(TreeTask* task) {
  task->status_ = TaskStatus::Running;
  try {
    task->OnStart();
  } catch (const std::exception& e) {
    Report(task, "OnStart", e.what());
  } catch (...) {
    Report(task, "OnStart", "unknown exception");
  }
}

TaskStatus TreeInstance::CallUpdate(TreeTask* task) {
  TaskStatus result;
  try {
    result = task->OnUpdate();
  } catch (const std::exception& e) {
    Report(task, "OnUpdate", e.what());
    result = TaskStatus::Failure;
  } catch (...) {
    Report(task, "OnUpdate", "unknown exception");
    result = TaskStatus::Failure;
  }
  // Inactive is no answer a composite can act on; count it as a failure.
  if (result != TaskStatus::Success && result != TaskStatus::Running) result = TaskStatus::Failure;
  task->status_ = result;
  return result;
}

void TreeInstance::CallEnd(TreeTask* task) {
  try {
    task->OnEnd();
  } catch (const std::exception& e) {
    Report(task, "OnEnd", e.what());
  } catch (...) {
    Report(task, "OnEnd", "unknown exception");
  }
}

void TreeInstance::Start() {
  if (inStep_) {
    // Only a Start after a Stop counts here; a Start alone would ask for what is already under
    // way.
    if (stopRequested_) startRequested_ = true;
    return;
  }
  if (running_) return;
  if (!awoken_) {
    awoken_ = true;
    inStep_ = true;
    for (TreeTask* task : tasks_) {
      if (!task) continue;
      try {
        task->OnAwake();
      } catch (const std::exception& e) {
        Report(task, "OnAwake", e.what());
      }
    }
    inStep_ = false;
    // A stop asked for while waking only cancels this start.
    bool cancelled = stopRequested_ && !startRequested_;
    stopRequested_ = startRequested_ = false;
    if (cancelled) return;
  }
  running_ = true;
  started_ = false;
  current_ = -1;
  status_ = TaskStatus::Running;
}

void TreeInstance::Stop() {
  if (inStep_) {
    stopRequested_ = true;
    // The last call wins: Stop, Start, Stop in one step leaves the tree stopped.
    startRequested_ = false;
    return;
  }
  if (!running_) return;
  FinishStop();
}

// Stops a running tree; the current task, when started, gets its OnEnd. Start or Stop asked
// for from that OnEnd are handled after it.
void TreeInstance::FinishStop() {
  TreeTask* ending = started_ && current_ >= 0 ? tasks_[current_] : nullptr;
  running_ = false;
  started_ = false;
  current_ = -1;
  status_ = TaskStatus::Inactive;
  stopRequested_ = false;
  if (ending) {
    inStep_ = true;
    CallEnd(ending);
    inStep_ = false;
  }
  // startRequested_ survives from the step, so Stop then Start in one OnUpdate ends the task and
  // restarts the tree here.
  bool restart = startRequested_;
  stopRequested_ = startRequested_ = false;
  if (restart) Start();
}

void TreeInstance::Complete(TaskStatus result) {
  status_ = result;
  current_ = -1;
  started_ = false;
  // With a restart, current_ at -1 makes the next Tick enter the root again; this tick ends, so an
  // instantly completing tree cannot loop inside it.
  running_ = restartWhenComplete;
}

void TreeInstance::Tick() {
  if (!running_ || inStep_) return;
  inStep_ = true;
  const TreeLink* links = links_;
  int32_t node = current_;
  bool enter = node < 0;
  if (enter) node = 0;
  TaskStatus result = TaskStatus::Inactive;

  for (;;) {
    if (enter) {
      // Down to the first task below node; an empty composite completes at once.
      while (links[node].kind != TreeNodeKind::Task && links[node].firstChild >= 0)
        node = links[node].firstChild;
      enter = false;
      if (links[node].kind != TreeNodeKind::Task) {
        result = links[node].kind == TreeNodeKind::Sequence ? TaskStatus::Success : TaskStatus::Failure;
        goto climb;
      }
      current_ = node;
    }
    {
      TreeTask* task = tasks_[node];
      if (!started_) {
        started_ = true;
        CallStart(task);
        // started_ stays set, so FinishStop still gives the task its OnEnd.
        if (stopRequested_) break;
      }
      result = CallUpdate(task);
      if (stopRequested_) break;
      if (result == TaskStatus::Running) break;
      // Cleared before OnEnd, so a stop asked for there does not make FinishStop call OnEnd twice.
      started_ = false;
      CallEnd(task);
      if (stopRequested_) break;
    }
  climb:
    for (;;) {
      int32_t parent = links[node].parent;
      if (parent < 0) {
        Complete(result);
        inStep_ = false;
        return;
      }
      // A Sequence goes on after Success, a Selector after Failure; otherwise result becomes the
      // parent's own. In Sequence[A, Selector[B, C]] with A succeeding, B failing and C
      // succeeding, A leads to B, B to C, and C's Success climbs through both to complete the
      // root.
      bool goOn = links[parent].kind == TreeNodeKind::Sequence ? result == TaskStatus::Success
                                                               : result == TaskStatus::Failure;
      if (goOn && links[node].nextSibling >= 0) {
        node = links[node].nextSibling;
        enter = true;
        break;
      }
      node = parent;
    }
  }
  inStep_ = false;
  if (stopRequested_) FinishStop();
}

}  // namespace Engine

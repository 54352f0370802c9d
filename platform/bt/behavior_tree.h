// Engine::BehaviorTree: the component that runs a tree asset on its game object, registered as
// "Engine.BehaviorTree". EnableTree starts the tree from its root, DisableTree stops it (the
// running task's OnEnd runs); while enabled it ticks once per frame in Update. Its tasks and
// variables are built once per assigned asset and survive DisableTree then EnableTree.
#pragma once

#include <memory>
#include <string_view>

#include "platform/bt/tree_asset.h"
#include "platform/bt/tree_instance.h"
#include "platform/engine/component.h"

namespace Engine {

class ComponentRegistry;

class BehaviorTree : public Component {
 public:
  BehaviorTree();
  ~BehaviorTree() override;

  // Start the assigned tree whenever the component becomes enabled on an active object.
  bool StartWhenEnabled = true;
  // Start again from the root once the root completes.
  bool RestartWhenComplete = false;

  // Builds the asset's tasks and variables (the previous tree stops first). Refused with an
  // error line inside a step of this tree; nullptr drops the tree.
  void SetAsset(std::shared_ptr<const TreeAsset> asset);
  const std::shared_ptr<const TreeAsset>& asset() const { return asset_; }

  // Starts from the root (ignored while running); an error line when no asset is assigned.
  void EnableTree();
  // Stops; inside a step of this tree it takes effect when the step returns.
  void DisableTree();
  bool isRunning() const { return instance_ && instance_->running(); }
  TaskStatus status() const { return instance_ ? instance_->status() : TaskStatus::Inactive; }

  // The built tree; nullptr until an asset is assigned.
  TreeInstance* instance() const { return instance_.get(); }
  // A variable's storage, or nullptr when absent or of another kind.
  template <class T>
  T* FindVariable(std::string_view name) const {
    return instance_ ? instance_->FindVariable<T>(name) : nullptr;
  }
  // False when the variable is absent or of another kind.
  template <class T>
  bool SetVariable(std::string_view name, T value) {
    T* slot = FindVariable<T>(name);
    if (!slot) return false;
    *slot = std::move(value);
    return true;
  }

  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<const TreeAsset> asset_;
  std::unique_ptr<TreeInstance> instance_;
};

// Registers "Engine.BehaviorTree" and its switches.
void RegisterPlatformBt(ComponentRegistry& registry);

}  // namespace Engine

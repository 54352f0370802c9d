/*
 * Connects the component's lifecycle to a tree instance: enabling may start it, each Update ticks
 * it, and destruction stops it. SetAsset builds the instance, and the other methods act on
 * whichever one is held.
 */
#include "platform/bt/behavior_tree.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace Engine {

BehaviorTree::BehaviorTree() = default;
BehaviorTree::~BehaviorTree() = default;

void BehaviorTree::SetAsset(std::shared_ptr<const TreeAsset> asset) {
  if (instance_ && instance_->inStep()) {
    Log::Error("A tree cannot change its asset from one of its own tasks: " + gameObject()->name());
    return;
  }
  if (asset == asset_) return;
  if (instance_) {
    // Stopping comes first so that the running task can end while its tree still exists.
    instance_->Stop();
    instance_.reset();
  }
  asset_ = std::move(asset);
  if (!asset_) return;
  try {
    instance_ = std::make_unique<TreeInstance>(asset_, this);
    instance_->restartWhenComplete = RestartWhenComplete;
  } catch (const std::exception& e) {
    Log::Error("Tree \"" + asset_->name() + "\" does not build on " + gameObject()->name() + ": " + e.what());
    // Forgetting the failed asset lets the same one be assigned again; otherwise the equality
    // check above would return early.
    asset_.reset();
  }
}

void BehaviorTree::EnableTree() {
  if (!instance_) {
    Log::Error("The tree on " + gameObject()->name() + " has no asset to start");
    return;
  }
  // Copied again because the public switch may have changed since SetAsset.
  instance_->restartWhenComplete = RestartWhenComplete;
  instance_->Start();
}

void BehaviorTree::DisableTree() {
  if (instance_) instance_->Stop();
}

void BehaviorTree::OnEnable() {
  if (StartWhenEnabled && instance_) EnableTree();
}

void BehaviorTree::Update() {
  if (instance_) instance_->Tick();
}

void BehaviorTree::OnDestroy() {
  if (instance_) instance_->Stop();
}

void RegisterPlatformBt(ComponentRegistry& registry) {
  registry.Register<BehaviorTree>("Engine.BehaviorTree")
      .Field("StartWhenEnabled", &BehaviorTree::StartWhenEnabled)
      .Field("RestartWhenComplete", &BehaviorTree::RestartWhenComplete);
}

}  // namespace Engine

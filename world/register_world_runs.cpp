/*
 * Registers the platform's behaviour tree component first, then the world types that run trees,
 * all in the same registry, so one call makes the whole set known together.
 */
#include "world/register_world_runs.h"

#include "platform/bt/behavior_tree.h"
#include "world/behavior.h"
#include "world/behavior_node.h"
#include "world/bt_manager.h"

void RegisterWorldRuns(Engine::ComponentRegistry& registry) {
  Engine::RegisterPlatformBt(registry);
  registry.Register<GameLogic::BTManager>("GameLogic.BTManager")
      .Field("BehaviorTypes", &GameLogic::BTManager::BehaviorTypes);
  registry.Register<GameLogic::BehaviorNode>("GameLogic.BehaviorNode")
      .Field("BehaviorType", &GameLogic::BehaviorNode::BehaviorType);
  registry.Register<GameLogic::Behavior>("GameLogic.Behavior");
}

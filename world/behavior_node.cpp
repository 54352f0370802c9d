/*
 * Builds each run as a child object of the node and ends runs by walking those same children, so
 * the node keeps no list of its own.
 */
#include "world/behavior_node.h"

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace GameLogic {

Behavior* BehaviorNode::StartBehavior(TreeAssetPtr asset, BehaviorInfoPtr info, BehaviorCallback onfinish,
                                      BehaviorCallback onfailed, BehaviorCallback onCheckOut) {
  return CreateBehavior(std::move(asset), std::move(info), std::move(onfinish), std::move(onfailed),
                        std::move(onCheckOut));
}

Behavior* BehaviorNode::CreateBehavior(TreeAssetPtr asset, BehaviorInfoPtr info, BehaviorCallback onfinish,
                                       BehaviorCallback onfailed, BehaviorCallback onCheckOut) {
  Engine::GameObject* go = Engine::GameObject::Create("Behavior");
  go->transform()->SetParent(transform(), true);
  Behavior* run = go->AddComponent<Behavior>();
  // Init can already end the run and fire callbacks before it returns, so the result goes through
  // a handle that reads null if the object was destroyed meanwhile.
  Engine::Ref<Behavior> handle(run);
  run->Init(std::move(asset), std::move(info), std::move(onfinish), std::move(onfailed),
            std::move(onCheckOut));
  return handle.Get();
}

void BehaviorNode::StopBehavior() {
  std::vector<Engine::Ref<Behavior>> runs;
  for (Engine::Transform* child : transform()->children()) {
    if (Behavior* run = child->gameObject()->GetComponent<Behavior>()) runs.emplace_back(run);
  }
  // Finish runs callbacks that may add or destroy children. Walking copied handles keeps the loop
  // valid and passes over runs that are gone by their turn.
  for (const auto& run : runs) {
    if (Behavior* live = run.Get()) live->Finish(true);
  }
}

}  // namespace GameLogic

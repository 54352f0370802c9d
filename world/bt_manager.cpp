/*
 * Pairs a behaviour node, found by type, with a tree asset, found by name, and has the node create
 * the run. Awake fills both collections, StartBehavior reads them, and StopBehavior needs just the
 * node. The manager keeps no list of runs itself; starting and stopping both end in a call on the
 * node.
 */
#include "world/bt_manager.h"

#include "platform/bt/tree_asset.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace GameLogic {

BTManager* BTManager::Instance() {
  // A cached manager that is gone or no longer alive is not returned; the scene is searched again
  // and the cache overwritten.
  if (BTManager* current = _instance.Get(); current != nullptr && current->alive()) return current;
  _instance = Engine::FindObjectOfType<BTManager>();
  if (!_instance) Engine::Log::Error("场景中不存在BTManager");
  return _instance.Get();
}

void BTManager::Awake() {
  for (BehaviorNode* node : gameObject()->GetComponentsInChildren<BehaviorNode>(false)) {
    if (node == nullptr) continue;
    auto found = _behaviorNodeDic.find(node->BehaviorType);
    // An entry whose reference has gone null does not count as taken, so the new node replaces it
    // below.
    if (found != _behaviorNodeDic.end() && found->second.Get() != nullptr) {
      // Running start-up again finds the same nodes; only a second node is a duplicate.
      if (found->second.Get() != node) Engine::Log::Error("重复的行为树节点,tpye:" + node->BehaviorType);
      continue;
    }
    _behaviorNodeDic[node->BehaviorType] = node;
  }
  // Appended behind whatever the list already holds. GetBehaviorItem takes the first match, so an
  // asset set earlier wins over one of the same name from "BTData".
  for (auto& asset : Engine::TreeAsset::LoadAll("BTData")) BehaviorItems.push_back(std::move(asset));
}

BehaviorNode* BTManager::FindNode(std::string_view type) const {
  auto found = _behaviorNodeDic.find(type);
  if (found == _behaviorNodeDic.end()) return nullptr;
  return found->second.Live();
}

TreeAssetPtr BTManager::GetBehaviorItem(std::string_view name) const {
  for (const auto& asset : BehaviorItems) {
    if (asset && asset->name() == name) return asset;
  }
  return nullptr;
}

Behavior* BTManager::StartBehavior(std::string_view type, std::string_view behaviorName, BehaviorInfoPtr info,
                                   BehaviorCallback onfinish, BehaviorCallback onfailed,
                                   BehaviorCallback onCheckOut) {
  // onfinish is captured by reference and moved from only in the final CreateBehavior call, so it
  // is still intact whenever a check refuses.
  auto refuse = [&](const std::string& message) -> Behavior* {
    Engine::Log::Error(message);
    if (onfinish) onfinish();
    return nullptr;
  };
  if (type.empty() || behaviorName.empty()) return refuse("开始行为错误,type或behaviorName为空");
  BehaviorNode* node = FindNode(type);
  if (node == nullptr) return refuse("开始行为错误,不存在的行为类型:" + std::string(type));
  TreeAssetPtr asset = GetBehaviorItem(behaviorName);
  if (!asset) return refuse("开始行为错误,不存在的行为树:" + std::string(behaviorName));
  return node->CreateBehavior(std::move(asset), std::move(info), std::move(onfinish), std::move(onfailed),
                              std::move(onCheckOut));
}

void BTManager::StopBehavior(std::string_view type) {
  BehaviorNode* node = FindNode(type);
  if (node == nullptr) {
    Engine::Log::Error("开始行为错误,不存在的行为类型:" + std::string(type));
    return;
  }
  node->StopBehavior();
}

}  // namespace GameLogic

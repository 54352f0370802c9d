// GameLogic::BTManager: the scene's entry for behaviour runs: it registers the behaviour nodes
// below it by type and the tree assets of the resources folder "BTData" by name, and starts
// and stops runs for the scripts. One per scene; found by type on first use, never created by
// the host.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "world/behavior.h"
#include "world/behavior_node.h"

namespace GameLogic {

class BTManager : public Engine::Component {
 public:
  BTManager() = default;

  // Set in the scene; the host does not read it (scripts may read and replace it).
  std::vector<std::string> BehaviorTypes;
  // Tree assets, in order; start-up appends every asset of "BTData".
  std::vector<TreeAssetPtr> BehaviorItems;
  std::map<std::string, Engine::Ref<BehaviorNode>, std::less<>> _behaviorNodeDic;
  static inline Engine::Ref<BTManager> _instance;

  // The scene's manager; searched for again (and logged) while the scene has none.
  static BTManager* Instance();

  // Checks, in order: empty type or name, unregistered type, unknown tree. On an error it logs,
  // calls onfinish (not onfailed) and gives nullptr; otherwise the node creates the run.
  Behavior* StartBehavior(std::string_view type, std::string_view behaviorName, BehaviorInfoPtr info,
                          BehaviorCallback onfinish = {}, BehaviorCallback onfailed = {},
                          BehaviorCallback onCheckOut = {});
  // Finishes, with playback, every run of the type.
  void StopBehavior(std::string_view type);
  // The first asset of BehaviorItems with exactly that name, or nullptr.
  TreeAssetPtr GetBehaviorItem(std::string_view name) const;
  // The node registered under the type, or nullptr.
  BehaviorNode* FindNode(std::string_view type) const;

  // Start-up: registers the active nodes on this object and below (the first of a type keeps
  // it) and appends the tree assets of "BTData".
  void Awake() override;
};

}  // namespace GameLogic

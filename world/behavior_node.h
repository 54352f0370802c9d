// GameLogic::BehaviorNode: one scene component per behaviour type. Its object is the parent of
// the run objects of that type: every direct child that carries a GameLogic::Behavior is a
// run. GameLogic::BTManager registers nodes by type and hands them the runs to create.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "world/behavior.h"

namespace GameLogic {

class BehaviorNode : public Engine::Component {
 public:
  BehaviorNode() = default;

  // The type by which scripts address the node (set in the scene).
  std::string BehaviorType;

  // Creates a run under this node without any of the manager's checks.
  Behavior* StartBehavior(TreeAssetPtr asset, BehaviorInfoPtr info, BehaviorCallback onfinish = {},
                          BehaviorCallback onfailed = {}, BehaviorCallback onCheckOut = {});
  // A child object "Behavior" (keeping its world placement) with a run started on it.
  Behavior* CreateBehavior(TreeAssetPtr asset, BehaviorInfoPtr info, BehaviorCallback onfinish = {},
                           BehaviorCallback onfailed = {}, BehaviorCallback onCheckOut = {});
  // Finishes, with playback, the runs this node has now, in child order; runs that callbacks
  // start meanwhile are left running.
  void StopBehavior();
};

}  // namespace GameLogic

// GameLogic::Behavior: one behaviour run, the component on the run's own scene object. It
// runs a tree asset on that object, holds the run's info, callbacks and snapshot log, and ends
// as finished, failed or cancelled: a root run plays its log back first, then the callback runs
// and the object is destroyed at the end of the frame. Created by GameLogic::BehaviorNode (root
// runs) or by scripts (sub-runs through SubInit); its tasks reach it through the task bases.
#pragma once

#include <functional>
#include <memory>

#include "platform/bt/behavior_tree.h"
#include "platform/bt/tree_asset.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "world/behavior_info.h"
#include "world/snapshot_agent.h"

namespace GameLogic {

using BehaviorCallback = std::function<void()>;
using TreeAssetPtr = std::shared_ptr<const Engine::TreeAsset>;
using BehaviorInfoPtr = std::shared_ptr<BehaviorInfo>;

class Behavior : public Engine::Component {
 public:
  Behavior() = default;

  // The parent run of a sub-run; absent for a root run.
  Engine::Ref<Behavior> Parent;
  Engine::Ref<Engine::BehaviorTree> _behaviorTree;
  TreeAssetPtr _externalBehavior;
  BehaviorCallback _onfinish;
  BehaviorCallback _onfailed;
  BehaviorCallback _oncheckOut;
  // The run's log; a sub-run shares its root's.
  std::shared_ptr<GameLogic::SnapshotAgent> SnapshotAgent;
  // Set once the run has ended; every later end only logs.
  bool _isFinished = false;
  BehaviorInfoPtr Info;

  // Sets up and starts a root run: a fresh log, a tree component with the asset, the object
  // renamed "<tree>_<character>" (the truck's name without a character). Without an asset, an
  // info or a truck and character in it, the run is logged and fails at once.
  void Init(TreeAssetPtr asset, BehaviorInfoPtr info, BehaviorCallback onfinish = {},
            BehaviorCallback onfailed = {}, BehaviorCallback onCheckOut = {});
  // Sets up and starts a sub-run that shares parent's log; the object takes the tree's name.
  // Without a parent it is logged and stays unstarted.
  void SubInit(Behavior* parent, TreeAssetPtr asset, BehaviorInfoPtr info, BehaviorCallback onfinish = {},
               BehaviorCallback onfailed = {}, BehaviorCallback onCheckOut = {});

  // Ends the run. The run counts as ended and its tree stops before playback and callback, so
  // a callback that ends it again only logs. A root run plays back for Finish(true) and for
  // every Fail and Cancel; a sub-run leaves the shared log to its root.
  void Finish(bool revert);
  void Fail(bool revert);
  // No callback.
  void Cancel(bool revert);
  void ForceFinish() { Fail(false); }
  void CheckOut();

  void Record(Engine::GameObject* object, std::shared_ptr<SnapshotBase> snapshot);
  // Plays the log back, then clears it.
  void Revert();
  void ClearRecord();
  // Stops the tree, takes the new info and starts the tree again one frame later (unless the
  // run ended in between). A root run with revert plays back and clears its log first.
  void Restart(BehaviorInfoPtr info, bool revert);

  // Parent present and not destroyed.
  bool IsSubBehavior() const;
  // Follows Parent while the run is a sub-run; stops at a run already passed (a Parent cycle).
  Behavior* Root();
  const TreeAssetPtr& ExternalBehavior() const { return _externalBehavior; }
  // The name of the root's tree asset; empty when none.
  std::string RootTreeName();

 private:
  enum class EndKind { Finish, Fail, Cancel };
  void End(EndKind kind, bool revert);
  void StartTree(TreeAssetPtr asset);
  Engine::Routine EnableNextFrame();
  void PlayBack();
};

}  // namespace GameLogic

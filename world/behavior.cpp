/*
 * Carries one behaviour run from set-up to its single end. Init and SubInit store the log,
 * callbacks and info and hand the asset to StartTree, which puts it on the object's tree
 * component. While the tree runs, Record adds snapshots to the log. Finish, Fail and Cancel meet
 * in End, where the order matters: mark as ended, stop the tree, play back, call back, destroy. A
 * set-up that cannot start also leaves through Fail, so its owner still hears of it.
 */
#include "world/behavior.h"

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace GameLogic {

namespace {

// Requests the run object's destruction when it leaves scope, also when a callback raises.
struct DestroyOnExit {
  Engine::GameObject* go;
  ~DestroyOnExit() {
    // A callback may have destroyed the object already; then no second request is made.
    if (go != nullptr && go->alive()) Engine::Destroy(go);
  }
};

}  // namespace

void Behavior::StartTree(TreeAssetPtr asset) {
  Engine::BehaviorTree* tree = _behaviorTree.Live();
  if (tree == nullptr) {
    tree = gameObject()->GetComponent<Engine::BehaviorTree>();
    if (tree == nullptr) tree = gameObject()->AddComponent<Engine::BehaviorTree>();
    _behaviorTree = tree;
  }
  // Switched off before the asset is set, so that the tree starts through EnableTree below and not
  // by itself.
  tree->StartWhenEnabled = false;
  _externalBehavior = std::move(asset);
  tree->SetAsset(_externalBehavior);
  if (tree->instance() != nullptr) tree->EnableTree();
}

void Behavior::Init(TreeAssetPtr asset, BehaviorInfoPtr info, BehaviorCallback onfinish,
                    BehaviorCallback onfailed, BehaviorCallback onCheckOut) {
  SnapshotAgent = std::make_shared<GameLogic::SnapshotAgent>();
  // The callbacks are stored ahead of the checks below, because a failed check calls Fail, which
  // needs _onfailed.
  _onfinish = std::move(onfinish);
  _onfailed = std::move(onfailed);
  _oncheckOut = std::move(onCheckOut);
  Info = std::move(info);
  if (!asset) {
    _externalBehavior = nullptr;
    Engine::Log::Error("Behaviour run on " + gameObject()->name() + " has no tree asset");
    Fail(false);
    return;
  }
  std::string who;
  if (Info) {
    // The character's name wins over the truck's: a tree "Load" with a truck "T1" and no character
    // gives "Load_T1".
    if (Engine::GameObject* actor = Info->TruckActor.Live()) {
      who = actor->name();
    } else if (Engine::GameObject* truck = Info->Truck.Live()) {
      who = truck->name();
    }
  }
  gameObject()->SetName(asset->name() + "_" + who);
  if (!Info || (!Info->TruckActor.Live() && !Info->Truck.Live())) {
    _externalBehavior = std::move(asset);
    Engine::Log::Error("Behaviour run " + gameObject()->name() +
                       (Info ? " has neither a truck nor a character in its info" : " has no info"));
    Fail(false);
    return;
  }
  StartTree(std::move(asset));
}

void Behavior::SubInit(Behavior* parent, TreeAssetPtr asset, BehaviorInfoPtr info, BehaviorCallback onfinish,
                       BehaviorCallback onfailed, BehaviorCallback onCheckOut) {
  // Nothing has been stored at this point, so a refused sub-run calls none of its callbacks.
  if (parent == nullptr || !parent->alive()) {
    Engine::Log::Error("创建子行为树失败,父节点不能为空");
    return;
  }
  Parent = parent;
  // Both runs must hold the same log object; otherwise the root's playback would miss what the
  // sub-run recorded.
  if (!parent->SnapshotAgent) parent->SnapshotAgent = std::make_shared<GameLogic::SnapshotAgent>();
  SnapshotAgent = parent->SnapshotAgent;
  _onfinish = std::move(onfinish);
  _onfailed = std::move(onfailed);
  _oncheckOut = std::move(onCheckOut);
  Info = std::move(info);
  if (!asset) {
    Engine::Log::Error("Sub-run on " + gameObject()->name() + " has no tree asset");
    Fail(false);
    return;
  }
  gameObject()->SetName(asset->name());
  StartTree(std::move(asset));
}

bool Behavior::IsSubBehavior() const {
  return Parent.Live() != nullptr;
}

Behavior* Behavior::Root() {
  Behavior* run = this;
  // Guards against a Parent cycle: if A and B are each other's parent, the walk from A reaches B,
  // finds A already passed and returns B.
  std::vector<const Behavior*> passed{this};
  while (run->IsSubBehavior()) {
    Behavior* parent = run->Parent.Get();
    bool seen = false;
    for (const Behavior* p : passed) seen = seen || p == parent;
    if (seen) break;
    passed.push_back(parent);
    run = parent;
  }
  return run;
}

std::string Behavior::RootTreeName() {
  Behavior* root = Root();
  return root->_externalBehavior ? root->_externalBehavior->name() : std::string();
}

void Behavior::PlayBack() {
  // Hold the log: a revert may run script code that swaps this run's log.
  std::shared_ptr<GameLogic::SnapshotAgent> log = SnapshotAgent;
  if (!log) return;
  log->RevertSnapshot();
  // Emptied after the revert, so that a second playback does not undo the same steps twice.
  log->ClearSnapshot();
}

void Behavior::End(EndKind kind, bool revert) {
  if (_isFinished) {
    Engine::Log::Error("重复调用BehaviorFinish,行为树名称:" + RootTreeName());
    return;
  }
  _isFinished = true;
  if (Engine::BehaviorTree* tree = _behaviorTree.Live()) tree->DisableTree();
  // Created before playback, so the object is also destroyed when a revert raises.
  DestroyOnExit destroy{gameObject()};
  // For a root run, Finish(false) is the one end that keeps its changes. A sub-run whose parent is
  // destroyed counts as a root here and plays back the log it shared.
  if (!IsSubBehavior() && (kind != EndKind::Finish || revert)) PlayBack();
  BehaviorCallback callback = kind == EndKind::Finish ? _onfinish
                              : kind == EndKind::Fail ? _onfailed
                                                      : nullptr;
  if (callback) callback();
}

void Behavior::Finish(bool revert) {
  End(EndKind::Finish, revert);
}
void Behavior::Fail(bool revert) {
  End(EndKind::Fail, revert);
}
void Behavior::Cancel(bool revert) {
  End(EndKind::Cancel, revert);
}

void Behavior::CheckOut() {
  if (_oncheckOut) {
    // Calls a copy, so the function stays valid if it replaces _oncheckOut while running.
    BehaviorCallback callback = _oncheckOut;
    callback();
  }
}

void Behavior::Record(Engine::GameObject* object, std::shared_ptr<SnapshotBase> snapshot) {
  if (!SnapshotAgent) SnapshotAgent = std::make_shared<GameLogic::SnapshotAgent>();
  SnapshotAgent->TakeSnapshot(object, std::move(snapshot));
}

void Behavior::Revert() {
  // Has no sub-run check, unlike End: called on a sub-run it reverts the shared log, the root's
  // entries included.
  PlayBack();
}

void Behavior::ClearRecord() {
  // On a sub-run this empties the root's log too, since both share it.
  if (SnapshotAgent) SnapshotAgent->ClearSnapshot();
}

void Behavior::Restart(BehaviorInfoPtr info, bool revert) {
  if (!IsSubBehavior() && revert) PlayBack();
  if (Engine::BehaviorTree* tree = _behaviorTree.Live()) tree->DisableTree();
  Info = std::move(info);
  // The new info is in place before the wait, so the tree finds it when it starts again.
  StartCoroutine(EnableNextFrame());
}

Engine::Routine Behavior::EnableNextFrame() {
  co_yield nullptr;
  // A run that ended in between stays stopped.
  if (_isFinished) co_return;
  if (Engine::BehaviorTree* tree = _behaviorTree.Live()) tree->EnableTree();
}

}  // namespace GameLogic

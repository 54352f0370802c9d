// The script-visible members of the behaviour runs, the snapshot log and the task bases.
// Records that runs keep (BehaviorInfo, the log, snapshots, object parameters) are script-owned
// objects held by shared pointer, so a run and the script that filled them see one object.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/bt/behavior_tree.h"
#include "platform/bt/tree_asset.h"
#include "platform/engine/component.h"
#include "platform/engine/errors.h"
#include "platform/script/script_registry.h"
#include "platform/waypoints/path_follower.h"
#include "world/behavior.h"
#include "world/behavior_info.h"
#include "world/behavior_node.h"
#include "world/bt_action_base.h"
#include "world/bt_manager.h"
#include "world/register_world_runs.h"
#include "world/snapshot_agent.h"
#include "world/snapshots.h"

using Engine::Defaults;
using Engine::ScriptAccess;
using Engine::ScriptNames;
using Callback = std::function<void()>;
using Text = std::string;

namespace {

// A run's callbacks from a script end with the script's engine.
Callback Ends(Callback f) {
  return Engine::EndsWithEngine(std::move(f));
}

using namespace GameLogic;
// Scripts hold tree assets like any host object; the runs only read them.
using Asset = std::shared_ptr<Engine::TreeAsset>;

// The result shares ownership with the pointer passed in and only drops its const, so no tree is
// copied and a null asset stays null. The way back needs no cast, since adding const is implicit.
Asset ToScript(const TreeAssetPtr& asset) {
  return std::const_pointer_cast<Engine::TreeAsset>(asset);
}

// The scene components that runs and snapshots act on, with the members runs use.
void RegisterRunComponents(Engine::ScriptRegistry& r) {
  using Engine::Animator;
  // Play is bound twice under one name, told apart by its first argument: a state name as text or
  // a hash as a number. Play takes the state before the layer, while HasState takes the layer
  // before the hash. Both of those are integers, so a swapped call raises no type error. Left-out
  // trailing arguments take their defaults, so CurrentStateHash() asks about layer 0.
  r.Class<Animator>("Engine.Animator")
      .Base<Engine::Component>()
      .Field("speed", &Animator::speed)
      .StaticMethod(
          "StringToHash", [](Text name) { return Animator::StringToHash(name); }, ScriptNames{"name"})
      .Method(
          "Play", [](Animator* a, Text state, int layer, float time) { a->Play(state, layer, time); },
          ScriptNames{"stateName", "layer", "normalizedTime"},
          Defaults(Animator::kDefaultLayer, Animator::kDefaultTime))
      .Method(
          "Play", [](Animator* a, int hash, int layer, float time) { a->Play(hash, layer, time); },
          ScriptNames{"stateNameHash", "layer", "normalizedTime"},
          Defaults(Animator::kDefaultLayer, Animator::kDefaultTime))
      .Method(
          "HasState", [](Animator* a, int layer, int hash) { return a->HasState(layer, hash); },
          ScriptNames{"layer", "stateNameHash"})
      .Method(
          "CurrentStateHash", [](Animator* a, int layer) { return a->CurrentStateHash(layer); },
          ScriptNames{"layer"}, Defaults(0));

  using Engine::BehaviorTree;
  // ExternalBehavior is a property because reads go through ToScript and writes through SetAsset;
  // a plain field would bypass both. isRunning has no setter, so scripts can only read it.
  r.Class<BehaviorTree>("Engine.BehaviorTree")
      .Base<Engine::Component>()
      .Field("StartWhenEnabled", &BehaviorTree::StartWhenEnabled)
      .Field("RestartWhenComplete", &BehaviorTree::RestartWhenComplete)
      .Property(
          "ExternalBehavior", [](BehaviorTree* t) { return ToScript(t->asset()); },
          [](BehaviorTree* t, Asset asset) { t->SetAsset(std::move(asset)); })
      .Property("isRunning", [](BehaviorTree* t) { return t->isRunning(); })
      .Method("EnableTree", [](BehaviorTree* t) { t->EnableTree(); })
      .Method("DisableTree", [](BehaviorTree* t) { t->DisableTree(); });
}

void RegisterSnapshots(Engine::ScriptRegistry& r) {
  // Scripts meet the name ESnapType twice: here as the enum, and on SnapshotBase as the property
  // that gives one snapshot's kind. A kind does not identify a class: the bindings test reads
  // Destroy from an ActiveSnapshot.
  r.Enum<ESnapType>("GameLogic.ESnapType")
      .Value("Destroy", ESnapType::Destroy)
      .Value("Position", ESnapType::Position)
      .Value("Animator", ESnapType::Animator)
      .Value("NavMove", ESnapType::NavMove)
      .Value("SplineMove", ESnapType::SplineMove);

  // The base has no constructor here, so a script makes one of the derived kinds and calls the
  // members bound on the base. Record and Revert can be called directly, in that order, with no
  // agent or run involved.
  r.Class<SnapshotBase>("GameLogic.SnapshotBase")
      .Property("ESnapType", [](SnapshotBase* s) { return s->ESnapType(); })
      .Method("Record", [](SnapshotBase* s) { s->Record(); })
      .Method("Revert", [](SnapshotBase* s) { s->Revert(); });
  r.Class<DestroySnapshot>("GameLogic.DestroySnapshot")
      .Base<SnapshotBase>()
      .Constructor<Engine::GameObject*>(ScriptNames{"go"});
  r.Class<ActiveSnapshot>("GameLogic.ActiveSnapshot")
      .Base<SnapshotBase>()
      .Constructor<Engine::GameObject*>(ScriptNames{"go"});
  r.Class<PositionSnapshot>("GameLogic.PositionSnapshot")
      .Base<SnapshotBase>()
      .Constructor<Engine::GameObject*>(ScriptNames{"go"});
  // The target is the component itself, not its game object as in the snapshots above. Passing a
  // component of another class, such as a transform, raises a script error whose message names
  // Engine.Animator.
  r.Class<AnimatorSnapshot>("GameLogic.AnimatorSnapshot")
      .Base<SnapshotBase>()
      .Constructor<Engine::Animator*>(ScriptNames{"animator"});
  r.Class<SplineMoveSnapshot>("GameLogic.SplineMoveSnapshot")
      .Base<SnapshotBase>()
      .Constructor<Engine::PathFollower*>(ScriptNames{"splineMove"});

  r.Class<SnapshotAgent>("GameLogic.SnapshotAgent")
      .Constructor<>()
      .Method(
          "TakeSnapshot",
          [](SnapshotAgent* a, Engine::GameObject* go, std::shared_ptr<SnapshotBase> snapshot) {
            a->TakeSnapshot(go, std::move(snapshot));
          },
          ScriptNames{"go", "snapshot"})
      .Method("RevertSnapshot", [](SnapshotAgent* a) { a->RevertSnapshot(); })
      .Method("ClearSnapshot", [](SnapshotAgent* a) { a->ClearSnapshot(); });
}

void RegisterRuns(Engine::ScriptRegistry& r) {
  // Tree assets have no constructor and show only their name, so to a script they are handles: it
  // gets one from GetBehaviorItem or an ExternalBehavior property and passes it to Init, SubInit
  // or a node's StartBehavior.
  r.Class<Engine::TreeAsset>("Engine.TreeAsset").Property("name", [](Engine::TreeAsset* a) {
    return a->name();
  });

  r.Class<BehaviorInfo>("GameLogic.BehaviorInfo")
      .Constructor<>()
      .Field("Truck", &BehaviorInfo::Truck)
      .Field("TruckActor", &BehaviorInfo::TruckActor)
      .Field("Area", &BehaviorInfo::Area)
      .Field("Park", &BehaviorInfo::Park)
      .Field("AreaPoints", &BehaviorInfo::AreaPoints)
      .Field("PersonPoints", &BehaviorInfo::PersonPoints)
      .Field("AreaName", &BehaviorInfo::AreaName)
      .Field("AreaSerial", &BehaviorInfo::AreaSerial)
      .Field("ParkPort", &BehaviorInfo::ParkPort);

  // The three callbacks may be left out of Init and SubInit, but revert has no default in Finish,
  // Fail, Cancel and Restart, so the caller has to choose each time. Root, Info and
  // ExternalBehavior are read-only, though the record that Info returns can still be edited.
  // Parent and SnapshotAgent are plain fields, so a script can replace them.
  r.Class<Behavior>("GameLogic.Behavior")
      .Base<Engine::Component>()
      .Method(
          "Init",
          [](Behavior* b, Asset asset, BehaviorInfoPtr info, Callback onfinish, Callback onfailed,
             Callback onCheckOut) { b->Init(asset, info, Ends(onfinish), Ends(onfailed), Ends(onCheckOut)); },
          ScriptNames{"behavior", "info", "onfinish", "onfailed", "onCheckOut"},
          Defaults(Callback(), Callback(), Callback()))
      .Method(
          "SubInit",
          [](Behavior* b, Behavior* parent, Asset asset, BehaviorInfoPtr info, Callback onfinish,
             Callback onfailed, Callback onCheckOut) {
            // The parent goes ahead of the arguments that Init takes. In the bindings test the
            // sub-run then has the parent as its Root and the same SnapshotAgent object, so both
            // runs share one log.
            b->SubInit(parent, asset, info, Ends(onfinish), Ends(onfailed), Ends(onCheckOut));
          },
          ScriptNames{"parent", "behavior", "info", "onfinish", "onfailed", "onCheckOut"},
          Defaults(Callback(), Callback(), Callback()))
      .Method(
          "Finish", [](Behavior* b, bool revert) { b->Finish(revert); }, ScriptNames{"revert"})
      .Method(
          "Fail", [](Behavior* b, bool revert) { b->Fail(revert); }, ScriptNames{"revert"})
      .Method(
          "Cancel", [](Behavior* b, bool revert) { b->Cancel(revert); }, ScriptNames{"revert"})
      .Method("ForceFinish", [](Behavior* b) { b->ForceFinish(); })
      .Method("CheckOut", [](Behavior* b) { b->CheckOut(); })
      .Method(
          "Record",
          [](Behavior* b, Engine::GameObject* go, std::shared_ptr<SnapshotBase> snapshot) {
            b->Record(go, std::move(snapshot));
          },
          ScriptNames{"go", "snapshot"})
      .Method("Revert", [](Behavior* b) { b->Revert(); })
      .Method("ClearRecord", [](Behavior* b) { b->ClearRecord(); })
      .Method(
          "Restart", [](Behavior* b, BehaviorInfoPtr info, bool revert) { b->Restart(info, revert); },
          ScriptNames{"info", "revert"})
      .Property("Root", [](Behavior* b) { return b->Root(); })
      .Property("ExternalBehavior", [](Behavior* b) { return ToScript(b->ExternalBehavior()); })
      .Property("IsSubBehavior", [](Behavior* b) { return b->IsSubBehavior(); })
      .Property("Info", [](Behavior* b) { return b->Info; })
      .Field("Parent", &Behavior::Parent)
      .Field("SnapshotAgent", &Behavior::SnapshotAgent);

  // BehaviorType is the text that BTManager takes as type when it starts or stops runs. A node is
  // handed the tree asset itself, where the manager takes the tree's name.
  r.Class<BehaviorNode>("GameLogic.BehaviorNode")
      .Base<Engine::Component>()
      .Field("BehaviorType", &BehaviorNode::BehaviorType)
      .Method(
          "StartBehavior",
          [](BehaviorNode* n, Asset asset, BehaviorInfoPtr info, Callback onfinish, Callback onfailed,
             Callback onCheckOut) {
            return n->StartBehavior(asset, info, Ends(onfinish), Ends(onfailed), Ends(onCheckOut));
          },
          ScriptNames{"behavior", "info", "onfinish", "onfailed", "onCheckOut"},
          Defaults(Callback(), Callback(), Callback()))
      .Method("StopBehavior", [](BehaviorNode* n) { n->StopBehavior(); });

  r.Class<BTManager>("GameLogic.BTManager")
      .Base<Engine::Component>()
      .StaticProperty("Instance", [] { return BTManager::Instance(); })
      .Field("BehaviorTypes", &BTManager::BehaviorTypes)
      .Method(
          "StartBehavior",
          [](BTManager* m, Text type, Text behaviorName, BehaviorInfoPtr info, Callback onfinish,
             Callback onfailed, Callback onCheckOut) {
            // For a type that no node has, the result is null and onfinish is called, not
            // onfailed. Scripts therefore have to check the result before using it, and cannot
            // take onfinish as proof that a run took place.
            return m->StartBehavior(type, behaviorName, info, Ends(onfinish), Ends(onfailed),
                                    Ends(onCheckOut));
          },
          ScriptNames{"type", "behaviorName", "info", "onfinish", "onfailed", "onCheckOut"},
          Defaults(Callback(), Callback(), Callback()))
      .Method(
          "StopBehavior", [](BTManager* m, Text type) { m->StopBehavior(type); }, ScriptNames{"type"})
      // Scripts that start runs on a node or a sub-run need an asset to pass.
      .Method(
          "GetBehaviorItem", [](BTManager* m, Text name) { return ToScript(m->GetBehaviorItem(name)); },
          ScriptNames{"name"})
      .Method("Awake", [](BTManager* m) { m->Awake(); });
}

// The task bases as scripts see a task handed to them.
template <class Base>
void RegisterTaskBase(Engine::ScriptClassBuilder<Base>& c) {
  // The lambdas need the concrete task type, so this template binds the shared members once for
  // each base. The builder comes by reference, so the caller can go on adding members to the same
  // class.
  c.Property("Behavior", [](Base* t) { return t->Behavior(); })
      .Property("BehaviorNode", [](Base* t) { return t->BehaviorNode(); })
      .Method("ForceFinish", [](Base* t) { t->ForceFinish(); })
      .Method(
          "GetObject",
          [](Base* t, std::shared_ptr<ObjectParam> param) {
            // GetObject takes a reference, so a null parameter has to become an argument error
            // before the pointer is dereferenced.
            if (!param) throw Engine::ArgumentError("GetObject needs an object parameter");
            return t->GetObject(*param);
          },
          ScriptNames{"param"})
      .Method(
          "GetObjectNode", [](Base* t, ENodeType type, Text path) { return t->GetObjectNode(type, path); },
          ScriptNames{"type", "path"})
      .Method(
          "GetWorldObject", [](Base* t, Text path) { return t->GetWorldObject(path); }, ScriptNames{"path"});
}

void RegisterTaskBases(Engine::ScriptRegistry& r) {
  // Scripts can compare these values with plain numbers: the bindings test reads Park as 4, its
  // place in this list with World counted as 0. Reordering the C++ enumerators would change what
  // such scripts see.
  r.Enum<ENodeType>("GameLogic.ENodeType")
      .Value("World", ENodeType::World)
      .Value("Truck", ENodeType::Truck)
      .Value("TruckActor", ENodeType::TruckActor)
      .Value("Area", ENodeType::Area)
      .Value("Park", ENodeType::Park)
      .Value("AreaPoints", ENodeType::AreaPoints)
      .Value("PersonPoints", ENodeType::PersonPoints);

  // Param sits in a wrapper with Value and SetValue. The accessors hide it, so a script reads and
  // assigns plain text, as in p.Param = 'x/y'.
  r.Class<ObjectParam>("GameLogic.ObjectParam")
      .Constructor<>()
      .Property(
          "Type", [](ObjectParam* p) { return p->Type; },
          [](ObjectParam* p, ENodeType type) { p->Type = type; })
      .Property(
          "Param", [](ObjectParam* p) { return p->Param.Value(); },
          [](ObjectParam* p, Text path) { p->Param.SetValue(std::move(path)); });

  // The builder is kept in a variable because RegisterTaskBase takes a non-const reference, which
  // cannot bind to a temporary.
  auto action = r.Class<BTActionBase>("GameLogic.BTActionBase");
  RegisterTaskBase(action);
  action
      .Method(
          "GetTruck", [](BTActionBase* t, Text s) { return t->GetTruck(s); }, ScriptNames{"name"},
          Defaults(Text()))
      .Method(
          "GetTruckActor", [](BTActionBase* t, Text s) { return t->GetTruckActor(s); }, ScriptNames{"name"},
          Defaults(Text()))
      .Method(
          "GetArea", [](BTActionBase* t, Text s) { return t->GetArea(s); }, ScriptNames{"name"},
          Defaults(Text()))
      .Method(
          "GetPark", [](BTActionBase* t, Text s) { return t->GetPark(s); }, ScriptNames{"name"},
          Defaults(Text()))
      .Method(
          "GetAreaPoints", [](BTActionBase* t, Text s) { return t->GetAreaPoints(s); }, ScriptNames{"name"},
          Defaults(Text()))
      .Method(
          "GetPersonPoints", [](BTActionBase* t, Text s) { return t->GetPersonPoints(s); },
          ScriptNames{"name"}, Defaults(Text()));
  // Conditionals get the shared members only. Without the named getters, a script resolves objects
  // here through GetObject, GetObjectNode or GetWorldObject.
  auto conditional = r.Class<BTConditionalBase>("GameLogic.BTConditionalBase");
  RegisterTaskBase(conditional);
}

}  // namespace

// Engine::Component and Engine::GameObject serve here as bases and arguments but are not declared,
// so the registry needs the engine's own bindings too; the bindings test adds them first. The
// groups refer to each other in both directions: the tree component's ExternalBehavior returns a
// tree asset, whose class is declared only later in RegisterRuns.
void RegisterWorldRunsBindings(Engine::ScriptRegistry& registry) {
  RegisterRunComponents(registry);
  RegisterSnapshots(registry);
  RegisterRuns(registry);
  RegisterTaskBases(registry);
}

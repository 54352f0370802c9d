/*
 * Drives behaviour runs, snapshots and the manager from script code, then checks the outcome from
 * both the script and the C++ side. The fixture writes one tree, starts a manager that loads it,
 * fills a script registry and builds an engine on it. Variables that a script declares stay in
 * that engine, so a test sets up its scene in one call and inspects or continues it in later ones.
 * Scripts reach the bound classes through host.Engine and host.GameLogic.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/anim/animator.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/script/engine_bindings.h"
#include "platform/script/script_engine.h"
#include "platform/script/script_registry.h"
#include "platform/script/script_test_support.h"
#include "world/register_world_runs.h"
#include "world/world_runs_test_support.h"

namespace GameLogic {
namespace {

using Engine::GameObject;

class WorldRunsBindingsTest : public ::testing::Test {
 protected:
  WorldRunsBindingsTest() {
    // The tree has to be written before MakeManager, whose start-up loads the trees. Its second
    // task waits forever, so the run never completes by itself and ends only when a test ends it.
    w_.WriteTree("Visit",
                 runs_test::SequenceTree(
                     "Visit", R"({"task": "Test.Snap"}, {"task": "Test.Step", "fields": {"Wait": true}})"));
    manager_ = w_.MakeManager({"Truck"});
    Engine::RegisterEngineBindings(registry_);
    RegisterWorldRunsBindings(registry_);
    engine_ = Engine::MakeTestScriptEngine(registry_, [this] { return w_.world().clock().Now(); });
  }
  ~WorldRunsBindingsTest() override {
    // The engine goes first, while the world it takes its time from and the registry it was built
    // on still exist.
    engine_.reset();
    Engine::Application::Reset();
  }
  void Run(const std::string& code) { engine_->Eval(code, "test"); }
  template <class T>
  T Eval(const std::string& code) {
    return engine_->Eval<T>(code, "test");
  }

  // Declared first so that it is destroyed last: the engine's clock callback reads it, and the
  // objects behind manager_ live in its world.
  runs_test::RunsWorld w_;
  BTManager* manager_ = nullptr;
  Engine::ScriptRegistry registry_;
  std::unique_ptr<Engine::ScriptEngine> engine_;
};

TEST_F(WorldRunsBindingsTest, ScriptsStartRecordAndFinishRuns) {
  Run(R"(
    var E = host.Engine, G = host.GameLogic;
    var info = new G.BehaviorInfo();
    info.Truck = new E.GameObject('Truck07');
    info.AreaName = 'Fuel';
    info.AreaSerial = 2;
    var calls = [];
    var run = G.BTManager.Instance.StartBehavior('Truck', 'Visit', info,
        function () { calls.push('finish:' + info.Truck.transform.position.x); },
        function () { calls.push('failed'); });
    var made = new E.GameObject('Made');
    run.Record(made, new G.DestroySnapshot(made));
    info.Truck.transform.position = new E.Vector3(5, 0, 0);
    run.SnapshotAgent.TakeSnapshot(info.Truck, new G.PositionSnapshot(info.Truck));
    info.Truck.transform.position = new E.Vector3(9, 0, 0);
  )");
  EXPECT_EQ(Eval<std::string>("run.gameObject.name"), "Visit_Truck07");
  EXPECT_TRUE(Eval<bool>("run.Info === info && run.Root === run && !run.IsSubBehavior"));
  EXPECT_EQ(Eval<std::string>("run.ExternalBehavior.name"), "Visit");
  EXPECT_EQ(Eval<int>("run.Info.AreaSerial"), 2);
  // The script's info is the run's: a later change is seen by the run.
  Run("info.ParkPort = 4;");
  // The run sits on a child object of its type's node, and this is the first run started there.
  Behavior* run =
      manager_->FindNode("Truck")->transform()->GetChild(0)->gameObject()->GetComponent<Behavior>();
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->Info->ParkPort, 4);
  Run("run.Finish(true); run.Finish(true);");
  // The truck was snapshotted at 5 and then moved to 9. Reading 5 inside the callback shows that
  // the revert happens before onfinish is called. The single entry shows that the second Finish
  // only logs an error.
  EXPECT_EQ(Eval<std::string>("calls.join(',')"), "finish:5");
  EXPECT_TRUE(w_.world().log().Contains(Engine::LogType::Error, "重复调用BehaviorFinish,行为树名称:Visit"));
  w_.Step();
  EXPECT_EQ(GameObject::Find("Made"), nullptr);
}

TEST_F(WorldRunsBindingsTest, StartErrorsCallTheScriptsFinishCallback) {
  Run(R"(
    var G = host.GameLogic;
    var finished = 0, failed = 0;
    var run = G.BTManager.Instance.StartBehavior('Boat', 'Visit', new G.BehaviorInfo(),
        function () { finished++; }, function () { failed++; });
  )");
  // The manager was made with the type Truck only, so Boat has no node.
  EXPECT_TRUE(Eval<bool>("run === null && finished === 1 && failed === 0"));
  EXPECT_TRUE(w_.world().log().Contains(Engine::LogType::Error, "开始行为错误,不存在的行为类型:Boat"));
}

TEST_F(WorldRunsBindingsTest, SnapshotsWorkWithoutALogAndEnumsCross) {
  Run(R"(
    var E = host.Engine, G = host.GameLogic;
    var go = new E.GameObject('Lamp');
    var s = new G.ActiveSnapshot(go);
    s.Record();
    go.SetActive(false);
    s.Revert();
    var kind = s.ESnapType;
    var p = new G.ObjectParam();
    p.Type = G.ENodeType.Park;
    p.Param = 'x/y';
  )");
  EXPECT_TRUE(Eval<bool>("go.activeSelf"));
  // An ActiveSnapshot reports the Destroy kind; it has no enum value of its own.
  EXPECT_TRUE(Eval<bool>("kind === G.ESnapType.Destroy"));
  EXPECT_TRUE(Eval<bool>("p.Type === 4 && p.Param === 'x/y'"));
}

TEST_F(WorldRunsBindingsTest, StopBehaviorAndSubRunsFromScripts) {
  Run(R"(
    var E = host.Engine, G = host.GameLogic;
    var m = G.BTManager.Instance;
    var info = new G.BehaviorInfo();
    info.Truck = new E.GameObject('T');
    var order = [];
    var root = m.StartBehavior('Truck', 'Visit', info, function () { order.push('root'); });
    var subObject = new E.GameObject('SubHolder');
    var sub = subObject.AddComponent('GameLogic.Behavior');
    sub.SubInit(root, m.GetBehaviorItem('Visit'), info, function () { order.push('sub'); });
  )");
  EXPECT_TRUE(
      Eval<bool>("sub.IsSubBehavior && sub.Root === root && sub.SnapshotAgent === root.SnapshotAgent"));
  // SubInit renames the holder object after the tree, without the truck's name that a run started
  // by the manager carries.
  EXPECT_EQ(Eval<std::string>("subObject.name"), "Visit");
  Run("sub.Finish(true); m.StopBehavior('Truck');");
  // StopBehavior ends the root run through its finish callback, so root follows sub.
  EXPECT_EQ(Eval<std::string>("order.join(',')"), "sub,root");
}

TEST_F(WorldRunsBindingsTest, ScriptsSnapshotAnAnimatorFromGetComponent) {
  // This is the world's own registry, separate from the script registry_ that the fixture fills.
  Engine::RegisterPlatformAnim(w_.world().registry());
  GameObject* actor = GameObject::Create("Actor");
  auto* animator = actor->AddComponent<Engine::Animator>();
  animator->states = {"Idle", "Walk"};
  animator->Play("Walk");
  Run(R"(
    var E = host.Engine, G = host.GameLogic;
    var anim = E.GameObject.Find('Actor').GetComponent('Engine.Animator');
    var snap = new G.AnimatorSnapshot(anim);
    snap.Record();
    anim.speed = 3;
    anim.Play('Idle');
  )");
  EXPECT_EQ(animator->CurrentStateName(), "Idle");
  EXPECT_TRUE(Eval<bool>(
      "anim instanceof E.Animator && anim.CurrentStateHash() === E.Animator.StringToHash('Idle')"));
  Run("snap.Revert();");
  EXPECT_EQ(animator->CurrentStateName(), "Walk");
  // The script set the speed to 3, so the snapshot restores the speed as well as the state.
  EXPECT_FLOAT_EQ(animator->speed, 1.0f);
  EXPECT_EQ(Eval<int>("snap.ESnapType"), static_cast<int>(ESnapType::Animator));
  // A wrong argument names the classes as scripts know them.
  std::string message = Eval<std::string>(
      "try { new G.AnimatorSnapshot(E.GameObject.Find('Actor').transform); '' } catch (e) { e.message }");
  EXPECT_NE(message.find("Engine.Animator"), std::string::npos) << message;
}

}  // namespace
}  // namespace GameLogic

/*
 * Checks how action and conditional tasks resolve objects and force their run to end, using small
 * test tasks placed in real trees. RunOne starts a run directly on the node and hands back the
 * live task, so tests can either call its methods themselves or step the world and read what the
 * task did. Exact log lines matter as much as results, since every failed lookup must be reported
 * in a fixed order. The last test drops the run altogether and drives a bare tree.
 */
#include "world/bt_action_base.h"

#include <gtest/gtest.h>

#include "platform/bt/behavior_tree.h"
#include "world/world_runs_test_support.h"

namespace GameLogic {
namespace {

using Engine::GameObject;
using Engine::LogType;
using runs_test::CondLookup;
using runs_test::Lookup;

class TaskBaseTest : public ::testing::Test {
 protected:
  // Gives every info field a distinct name so that a mixed-up field shows. "Gate" sits below
  // "Site", which is switched off last, to prove that paths also resolve under inactive roots.
  TaskBaseTest() {
    manager_ = w_.MakeManager({"Truck"});
    node_ = manager_->FindNode("Truck");
    info_ = w_.Info("Truck01", "Driver01");
    for (auto* field : {&info_->Area, &info_->Park, &info_->AreaPoints, &info_->PersonPoints}) {
      *field = GameObject::Create("info-object");
    }
    info_->Area->SetName("Area01");
    info_->Park->SetName("Park01");
    info_->AreaPoints->SetName("AreaPoints01");
    info_->PersonPoints->SetName("PersonPoints01");
    site_ = GameObject::Create("Site");
    gate_ = GameObject::Create("Gate");
    gate_->transform()->SetParent(site_->transform());
    site_->SetActive(false);
  }

  // A run of one task of the given JSON; returns that task.
  template <class T>
  T* RunOne(const std::string& taskJson, const std::string& variables = "{}",
            const std::string& name = "Lookups") {
    // The appended waiting step keeps the run from finishing by itself, so the returned task
    // pointer stays usable until the test ends the run.
    run_ = node_->CreateBehavior(
        runs_test::RunsWorld::Tree(runs_test::SequenceTree(
            name, taskJson + R"(, {"task": "Test.Step", "fields": {"Wait": true}})", variables)),
        info_, [this] { ++finished_; }, [this] { ++failed_; });
    // Index 1 is the task from taskJson. The cast is unchecked, so T must be the class registered
    // under the name used in that JSON.
    return static_cast<T*>(run_->_behaviorTree->instance()->task(1));
  }

  runs_test::RunsWorld w_;
  BTManager* manager_ = nullptr;
  BehaviorNode* node_ = nullptr;
  BehaviorInfoPtr info_;
  GameObject* site_ = nullptr;
  GameObject* gate_ = nullptr;
  Behavior* run_ = nullptr;
  int finished_ = 0;
  int failed_ = 0;
};

TEST_F(TaskBaseTest, ObjectParametersOverEveryNodeTypeAndWorldPath) {
  Lookup* task = RunOne<Lookup>(R"({"task": "Test.Lookup", "comment": "look: "})");
  struct Case {
    int type;
    std::string path;
    std::string expected;               // name of the object found; empty for none
    std::vector<std::string> logLines;  // error lines, in order
  };
  // A missing World path gives three lines, led by the task's comment; other failures give two.
  // Types 9 and -1 lie outside the enum and appear as plain numbers. Paths given with info types
  // have no effect on the result.
  const std::vector<Case> cases = {
      {1, "ignored", "Truck01", {}},
      {2, "", "Driver01", {}},
      {3, "x", "Area01", {}},
      {4, "whatever the path says", "Park01", {}},
      {5, "", "AreaPoints01", {}},
      {6, "", "PersonPoints01", {}},
      {0, "Site/Gate", "Gate", {}},  // below an inactive root
      {0, "Site", "Site", {}},
      {0,
       "Nowhere",
       "",
       {"look: GetWorldActorNode为空,参数:Nowhere", "行为节点为空,参数:World,Nowhere",
        "行为节点为空,行为树:Lookups"}},
      {0,
       "Site/None",
       "",
       {"look: GetWorldActorNode为空,参数:Site/None", "行为节点为空,参数:World,Site/None",
        "行为节点为空,行为树:Lookups"}},
      {9, "p", "", {"行为节点为空,参数:9,p", "行为节点为空,行为树:Lookups"}},
      {-1, "", "", {"行为节点为空,参数:-1,", "行为节点为空,行为树:Lookups"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + c.path);
    w_.world().log().Clear();
    ObjectParam param;
    param.Type = static_cast<ENodeType>(c.type);
    param.Param.SetValue(c.path);
    GameObject* found = task->GetObject(param);
    EXPECT_EQ(found ? found->name() : "", c.expected);
    EXPECT_EQ(w_.world().log().Texts(LogType::Error), c.logLines);
  }
  // A destroyed info object reads as absent.
  Engine::DestroyImmediate(info_->Park.Get());
  w_.world().log().Clear();
  ObjectParam park;
  park.Type = ENodeType::Park;
  EXPECT_EQ(task->GetObject(park), nullptr);
  EXPECT_EQ(w_.world().log().Count(LogType::Error), 2u);
  EXPECT_EQ(task->GetTruck("ignored")->name(), "Truck01");
  EXPECT_EQ(task->GetPersonPoints()->name(), "PersonPoints01");
}

// Covers three ways to write a parameter in an asset: a type name with the path taken from a tree
// variable, a type name without a path, and a number as type, where 4 means Park.
TEST_F(TaskBaseTest, ObjectParameterBindsFromTheAssetWithAVariablePath) {
  RunOne<Lookup>(
      R"({"task": "Test.Lookup", "fields": {"Target": {"Type": "World", "Param": {"var": "Path"}}}})",
      R"({"Path": {"kind": "text", "value": "Site/Gate"}})");
  w_.Step();
  EXPECT_EQ(Lookup::Found().Get(), gate_);
  // Ends the waiting run before the next one starts, so that only the new task can set Found.
  run_->Cancel(false);
  RunOne<Lookup>(R"({"task": "Test.Lookup", "fields": {"Target": {"Type": "Park"}}})");
  w_.Step();
  EXPECT_EQ(Lookup::Found().Get(), info_->Park.Get());
  run_->Cancel(false);
  RunOne<Lookup>(R"({"task": "Test.Lookup", "fields": {"Target": {"Type": 4}}})");
  w_.Step();
  EXPECT_EQ(Lookup::Found().Get(), info_->Park.Get());
}

// The comment is full of format markers; it must come out unchanged and directly in front of the
// message.
TEST_F(TaskBaseTest, TheCommentIsPlainTextNeverAFormat) {
  Lookup* task = RunOne<Lookup>(R"({"task": "Test.Lookup", "comment": "{0} %s %n {1}"})");
  EXPECT_EQ(task->GetWorldObject("Nowhere"), nullptr);
  EXPECT_EQ(w_.world().log().Texts(LogType::Error),
            std::vector<std::string>{"{0} %s %n {1}GetWorldActorNode为空,参数:Nowhere"});
}

TEST_F(TaskBaseTest, ConditionalBaseResolvesOnlyWorldPaths) {
  CondLookup* task = RunOne<CondLookup>(R"({"task": "Test.CondLookup"})");
  EXPECT_EQ(task->GetObjectNode(ENodeType::Truck, ""), nullptr);
  EXPECT_EQ(task->GetObjectNode(ENodeType::World, "Site/Gate"), gate_);
  ObjectParam truck;
  truck.Type = ENodeType::Truck;
  w_.world().log().Clear();
  EXPECT_EQ(task->GetObject(truck), nullptr);
  EXPECT_EQ(w_.world().log().Texts(LogType::Error),
            (std::vector<std::string>{"行为节点为空,参数:Truck,", "行为节点为空,行为树:Lookups"}));
  EXPECT_EQ(task->BehaviorNode(), node_);
  EXPECT_EQ(task->Behavior(), run_);
}

// The truck is recorded at 0 and moved to 6. The callback already sees 0, so playback comes before
// onfailed.
TEST_F(TaskBaseTest, ActionForcedEndFailsWithPlaybackOnceEvenAfterARestart) {
  GameObject* truck = info_->Truck.Get();
  Lookup* task = RunOne<Lookup>(R"({"task": "Test.Lookup"})");
  run_->Record(truck, std::make_shared<PositionSnapshot>(truck));
  truck->transform()->SetPosition({6, 0, 0});
  Engine::Vector3 inCallback;
  run_->_onfailed = [&] {
    ++failed_;
    inCallback = truck->transform()->position();
  };
  task->ForceFinish();
  EXPECT_EQ(failed_, 1);
  EXPECT_EQ(inCallback, Engine::Vector3(0, 0, 0));
  EXPECT_TRUE(task->_isForceFinished);
  // The task keeps its flag across a restart: its second forced end does nothing at all (no
  // repeated-end line either).
  // The failed run's object is destroyed with this frame, so the second end comes before it.
  run_->Restart(info_, false);
  w_.world().log().Clear();
  // Returns on the task's own flag before it reaches the run. Had it reached the ended run, a
  // repeated-end error would appear and the count below would not be zero.
  task->ForceFinish();
  EXPECT_EQ(failed_, 1);
  EXPECT_EQ(w_.world().log().Count(LogType::Error), 0u);
  w_.Step(2);
  EXPECT_EQ(failed_, 1);
}

// Here the task forces the end itself while the tree ticks. A conditional task ends its run as
// finished, not failed, yet the truck still goes back from 6 to 0.
TEST_F(TaskBaseTest, ConditionalForcedEndFinishesWithPlayback) {
  GameObject* truck = info_->Truck.Get();
  RunOne<CondLookup>(R"({"task": "Test.CondLookup", "fields": {"Force": true}})");
  run_->Record(truck, std::make_shared<PositionSnapshot>(truck));
  truck->transform()->SetPosition({6, 0, 0});
  w_.Step();
  EXPECT_EQ(finished_, 1);
  EXPECT_EQ(failed_, 0);
  EXPECT_EQ(truck->transform()->position(), Engine::Vector3(0, 0, 0));
}

TEST_F(TaskBaseTest, ATreeWithoutARunLogsTheMissingOwnerAndStopsOnItsForcedEnd) {
  GameObject* loose = GameObject::Create("Loose");
  auto* tree = loose->AddComponent<Engine::BehaviorTree>();
  // Keeps the tree from starting on its own, so EnableTree below is the one start, after the asset
  // is in place.
  tree->StartWhenEnabled = false;
  tree->SetAsset(runs_test::RunsWorld::Tree(runs_test::SequenceTree(
      "Alone", R"({"task": "Test.End", "fields": {"Mode": "force"}}, {"task": "Test.Step"})")));
  tree->EnableTree();
  // With no run to end, the forced end disables the tree itself. That happens within the tick, so
  // the following step task never gets to write to the journal.
  w_.Step();
  EXPECT_TRUE(w_.world().log().Contains(LogType::Error, "错误,缺少Behavior组件"));
  EXPECT_FALSE(tree->isRunning());
  EXPECT_TRUE(runs_test::Journal().empty());  // the next task never started

  w_.world().log().Clear();
  // The stopped tree still has its instance, so the task can be queried further.
  auto* end = static_cast<runs_test::End*>(tree->instance()->task(1));
  EXPECT_EQ(end->BehaviorNode(), nullptr);
  EXPECT_TRUE(w_.world().log().Contains(LogType::Error, "错误,缺少BehaviorNode组件"));
  ObjectParam truck;
  truck.Type = ENodeType::Truck;
  w_.world().log().Clear();
  EXPECT_EQ(end->GetObject(truck), nullptr);
  // Without a run the name comes from the tree's own asset, "Alone".
  EXPECT_TRUE(w_.world().log().Contains(LogType::Error, "行为节点为空,行为树:Alone"));
}

}  // namespace
}  // namespace GameLogic

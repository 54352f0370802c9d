/*
 * Runs small trees through the behaviour tree component and checks the order in which tasks start,
 * update and end. Trees are put together as JSON text from probe, sequence and selector snippets,
 * and the probes write lines such as a:start, a:S and a:end into one shared journal. A test
 * enables a tree, steps the world and compares the lines added since the last Take. The journal
 * and the task registry are shared between tests, so the fixture sets them up afresh for each one.
 */
#include "platform/bt/behavior_tree.h"

#include <gtest/gtest.h>

#include "platform/bt/task_registry.h"
#include "platform/bt/tree_test_support.h"
#include "platform/engine/test_world.h"

namespace Engine {
namespace {

using bt_test::Journal;
using bt_test::Probe;
using Lines = std::vector<std::string>;

class BehaviorTreeTest : public ::testing::Test {
 protected:
  // The test tasks must be registered before MakeTree, because building a tree looks its tasks up
  // by name. Clearing the journal drops whatever an earlier test left there.
  BehaviorTreeTest() {
    TaskRegistry::Instance().Reset();
    bt_test::RegisterTestTasks(TaskRegistry::Instance());
    RegisterPlatformBt(world_.registry());
    Journal().clear();
  }
  ~BehaviorTreeTest() override {
    // The world goes first, so the trees and their probes are gone before the registry that
    // supplied them is reset.
    World::Reset();
    TaskRegistry::Instance().Reset();
  }

  // A tree component on a fresh object, asset assigned, not started.
  BehaviorTree* MakeTree(const std::string& root, const std::string& variables = "{}") {
    GameObject* object = GameObject::Create("Runner");
    auto* tree = object->AddComponent<BehaviorTree>();
    // The switch is on by default. Turning it off leaves EnableTree as the way these trees start,
    // even when their object is activated later.
    tree->StartWhenEnabled = false;
    tree->SetAsset(TreeAsset::FromText(
        R"({"name": "Test", "variables": )" + variables + R"(, "root": )" + root + "}", "BTData/Test"));
    return tree;
  }

  // Each letter of answers is the outcome of one update: S success, F failure, R still running, X
  // an exception. "RRS" therefore runs for two ticks and succeeds on the third. act has the form
  // action@phase, as in disable@start. The strings are inserted without escaping, so they must not
  // hold quotes or backslashes.
  static std::string P(const std::string& id, const std::string& answers, const std::string& act = "") {
    std::string out =
        R"({"task": "Test.Probe", "fields": {"Id": ")" + id + R"(", "Answers": ")" + answers + "\"";
    if (!act.empty()) out += R"(, "Act": ")" + act + "\"";
    return out + "}}";
  }
  static std::string Seq(const std::string& children) {
    return R"({"task": "Sequence", "children": [)" + children + "]}";
  }
  static std::string Sel(const std::string& children) {
    return R"({"task": "Selector", "children": [)" + children + "]}";
  }

  // The journal since the last call.
  Lines Take() {
    // Copied before clearing, since Journal() hands out the shared list itself. Lines of every
    // tree in the world end up in it.
    Lines out = Journal();
    Journal().clear();
    return out;
  }

  TestWorld world_;
};

TEST_F(BehaviorTreeTest, SequenceStartsTheNextChildInTheSameTickAfterASuccess) {
  BehaviorTree* tree = MakeTree(Seq(P("a", "S") + "," + P("b", "S") + "," + P("c", "R")));
  tree->EnableTree();
  world_.Step();
  // One step carries the tree through a and b and into c, where R ends the tick.
  EXPECT_EQ(Take(), (Lines{"a:start", "a:S", "a:end", "b:start", "b:S", "b:end", "c:start", "c:R"}));
  EXPECT_EQ(tree->status(), TaskStatus::Running);
  world_.Step();
  EXPECT_EQ(Take(), (Lines{"c:R"}));
}

TEST_F(BehaviorTreeTest, CompositeResultsFollowTheirChildren) {
  struct Case {
    std::string root;
    Lines journal;
    TaskStatus result;
  };
  // A sequence stops at its first failure and a selector at its first success. With no children a
  // sequence succeeds and a selector fails, so an empty selector in front of a makes the outer
  // sequence fail before a starts.
  const std::vector<Case> cases = {
      {Seq(P("a", "S") + "," + P("b", "F") + "," + P("c", "S")),
       {"a:start", "a:S", "a:end", "b:start", "b:F", "b:end"},
       TaskStatus::Failure},
      {Sel(P("a", "F") + "," + P("b", "S") + "," + P("c", "S")),
       {"a:start", "a:F", "a:end", "b:start", "b:S", "b:end"},
       TaskStatus::Success},
      {Sel(P("a", "F") + "," + P("b", "F")),
       {"a:start", "a:F", "a:end", "b:start", "b:F", "b:end"},
       TaskStatus::Failure},
      {Sel(Seq(P("a", "S") + "," + P("b", "F")) + "," + P("c", "S")),
       {"a:start", "a:S", "a:end", "b:start", "b:F", "b:end", "c:start", "c:S", "c:end"},
       TaskStatus::Success},
      {Seq(Sel(P("a", "S") + "," + P("b", "S")) + "," + P("c", "F")),
       {"a:start", "a:S", "a:end", "c:start", "c:F", "c:end"},
       TaskStatus::Failure},
      {Seq(""), {}, TaskStatus::Success},
      {Sel(""), {}, TaskStatus::Failure},
      {Seq(Sel("") + "," + P("a", "S")), {}, TaskStatus::Failure},
      {Sel(Seq("") + "," + P("a", "S")), {}, TaskStatus::Success},
      {P("only", "S"), {"only:start", "only:S", "only:end"}, TaskStatus::Success},
      {Seq(P("a", "X") + "," + P("b", "S")), {"a:start", "a:X", "a:end"}, TaskStatus::Failure},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.root);
    BehaviorTree* tree = MakeTree(c.root);
    tree->EnableTree();
    world_.Step();
    EXPECT_EQ(Take(), c.journal);
    EXPECT_EQ(tree->status(), c.result);
    EXPECT_FALSE(tree->isRunning());
    // A completed tree does not tick again.
    world_.Step();
    EXPECT_TRUE(Take().empty());
    // The object is removed so that finished trees do not pile up in the world from case to case.
    Destroy(tree->gameObject());
  }
}

TEST_F(BehaviorTreeTest, ATaskThatThrowsIsLoggedAndCountsAsFailure) {
  BehaviorTree* tree = MakeTree(Sel(P("a", "X") + "," + P("b", "S")));
  tree->EnableTree();
  world_.Step();
  // The probe that threw still gets its end call, and the selector goes on to b within the same
  // tick.
  EXPECT_EQ(Take(), (Lines{"a:start", "a:X", "a:end", "b:start", "b:S", "b:end"}));
  EXPECT_EQ(tree->status(), TaskStatus::Success);
  EXPECT_TRUE(world_.log().Contains(LogType::Exception, "probe a fails on purpose"));
  EXPECT_TRUE(world_.log().Contains(LogType::Exception, "Test.Probe"));
}

TEST_F(BehaviorTreeTest, RunningTasksResumeEachTickWithoutStartingAgain) {
  BehaviorTree* tree = MakeTree(Seq(P("a", "RRS") + "," + P("b", "R")));
  tree->EnableTree();
  world_.Step();
  EXPECT_EQ(Take(), (Lines{"a:start", "a:R"}));
  world_.Step();
  EXPECT_EQ(Take(), (Lines{"a:R"}));
  world_.Step();
  EXPECT_EQ(Take(), (Lines{"a:S", "a:end", "b:start", "b:R"}));
  // Tasks are numbered from the root: the sequence is 0, a is 1 and b is 2.
  EXPECT_EQ(tree->instance()->currentTask(), tree->instance()->task(2));
}

TEST_F(BehaviorTreeTest, TheTreeTicksOnlyAfterEnableAndOncePerFrame) {
  BehaviorTree* tree = MakeTree(P("a", "R"));
  world_.Step(2);
  EXPECT_TRUE(Take().empty());
  tree->EnableTree();
  tree->EnableTree();  // ignored while running
  world_.Step(2);
  // A second start would have written another a:start; two frames give exactly two updates.
  EXPECT_EQ(Take(), (Lines{"a:start", "a:R", "a:R"}));
}

TEST_F(BehaviorTreeTest, DisableEndsTheRunningTaskAndEnableStartsFromTheRoot) {
  BehaviorTree* tree = MakeTree(Seq(P("a", "S") + "," + P("b", "R")));
  tree->EnableTree();
  world_.Step();
  Take();
  tree->DisableTree();
  // Outside a step the stop is immediate, so b ends without another frame. Task a had already
  // ended and is not ended again.
  EXPECT_EQ(Take(), (Lines{"b:end"}));
  EXPECT_EQ(tree->status(), TaskStatus::Inactive);
  tree->DisableTree();  // a second disable does nothing
  world_.Step();
  EXPECT_TRUE(Take().empty());
  tree->EnableTree();
  world_.Step();
  EXPECT_EQ(Take(), (Lines{"a:start", "a:S", "a:end", "b:start", "b:R"}));
}

TEST_F(BehaviorTreeTest, VariablesAndTasksSurviveDisableThenEnable) {
  // Starts is bound to the variable Count, so each start of the probe adds to the tree's own
  // storage.
  BehaviorTree* tree = MakeTree(
      Seq(R"({"task": "Test.Probe", "fields": {"Id": "a", "Answers": "R", "Starts": {"var": "Count"}}})"),
      R"({"Count": {"kind": "int", "value": 10}})");
  auto* probe = static_cast<Probe*>(tree->instance()->task(1));
  tree->EnableTree();
  world_.Step();
  ASSERT_TRUE(tree->SetVariable<int>("Count", *tree->FindVariable<int>("Count") + 100));
  tree->DisableTree();
  tree->EnableTree();
  world_.Step();
  // 10 from the asset, 1 for the first start, 100 added by hand and 1 for the second start make
  // 112. A rebuilt tree would have begun again from 10.
  EXPECT_EQ(*tree->FindVariable<int>("Count"), 112);
  EXPECT_EQ(tree->instance()->task(1), probe);
  EXPECT_EQ(probe->awakes, 1);
  // The stored kind is int, so a float write is refused, just as an unknown name is.
  EXPECT_FALSE(tree->SetVariable<float>("Count", 1.0f));
  EXPECT_FALSE(tree->SetVariable<int>("Nope", 1));
}

TEST_F(BehaviorTreeTest, DisableFromInsideAStepTakesEffectWhenTheStepReturns) {
  struct Case {
    std::string act;
    Lines journal;
  };
  // The task that asks for the stop still gets its end call, and b never starts. When the request
  // comes at start, the update is skipped as well.
  const std::vector<Case> cases = {
      {"disable@start", {"a:start", "a:end"}},
      {"disable@update", {"a:start", "a:S", "a:end"}},
      {"disable@end", {"a:start", "a:S", "a:end"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.act);
    BehaviorTree* tree = MakeTree(Seq(P("a", "S", c.act) + "," + P("b", "S")));
    tree->EnableTree();
    world_.Step();
    EXPECT_EQ(Take(), c.journal);
    EXPECT_FALSE(tree->isRunning());
    // Being stopped leaves the tree Inactive even though a had answered success.
    EXPECT_EQ(tree->status(), TaskStatus::Inactive);
    world_.Step();
    EXPECT_TRUE(Take().empty());
    Destroy(tree->gameObject());
  }
}

TEST_F(BehaviorTreeTest, DisableThenEnableFromAStepRestartsAtTheNextTick) {
  // The action fires on every update of a, so the second tick restarts the tree too and b is never
  // reached.
  BehaviorTree* tree = MakeTree(Seq(P("a", "S", "restart@update") + "," + P("b", "R")));
  tree->EnableTree();
  world_.Step();
  EXPECT_EQ(Take(), (Lines{"a:start", "a:S", "a:end"}));
  EXPECT_TRUE(tree->isRunning());
  world_.Step();
  EXPECT_EQ(Take(), (Lines{"a:start", "a:S", "a:end"}));
}

TEST_F(BehaviorTreeTest, DestroyEndsTheRunningTask) {
  BehaviorTree* tree = MakeTree(Seq(P("a", "R")));
  tree->EnableTree();
  world_.Step();
  Take();
  // Destruction waits for the end of the frame, so the tree still ticks in it.
  Destroy(tree->gameObject());
  world_.Step();
  EXPECT_EQ(Take(), (Lines{"a:R", "a:end"}));
  // This tree was built but not enabled, so removing it must write no end line.
  DestroyImmediate(MakeTree(P("b", "R"))->gameObject());
  EXPECT_TRUE(Take().empty());  // never started: nothing to end
}

TEST_F(BehaviorTreeTest, DestroyFromInsideAStep) {
  // Immediate: the tree stops when the step returns; the next task never starts.
  BehaviorTree* now = MakeTree(Seq(P("a", "S", "destroyNow@update") + "," + P("b", "S")));
  now->EnableTree();
  world_.Step();
  EXPECT_EQ(Take(), (Lines{"a:start", "a:S", "a:end"}));
  // Deferred: the object goes at the end of the frame, ending the task that runs then.
  BehaviorTree* later = MakeTree(Seq(P("c", "S", "destroy@update") + "," + P("d", "R")));
  later->EnableTree();
  world_.Step();
  // The deferred destroy lets the tick go on: c completes and d starts and runs. The object is
  // then removed at the end of that same frame, which ends d.
  EXPECT_EQ(Take(), (Lines{"c:start", "c:S", "c:end", "d:start", "d:R", "d:end"}));
  world_.Step();
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(world_.world().objectCount(), 0u);
}

TEST_F(BehaviorTreeTest, StartWhenEnabledStartsOnActivation) {
  GameObject* object = GameObject::Create("Runner");
  object->SetActive(false);
  auto* tree = object->AddComponent<BehaviorTree>();
  // StartWhenEnabled keeps its default of true here, yet an inactive object must not start the
  // tree.
  tree->SetAsset(TreeAsset::FromText(R"({"root": )" + P("a", "R") + "}", "BTData/T"));
  world_.Step();
  EXPECT_TRUE(Take().empty());
  object->SetActive(true);
  world_.Step();
  EXPECT_EQ(Take(), (Lines{"a:start", "a:R"}));

  // With the switch off, activation leaves the tree alone.
  BehaviorTree* manual = MakeTree(P("m", "R"));
  manual->gameObject()->SetActive(false);
  manual->gameObject()->SetActive(true);
  world_.Step();
  // The line from the first tree shows that the frame ran, while the second tree stayed silent.
  EXPECT_EQ(Take(), (Lines{"a:R"}));
}

TEST_F(BehaviorTreeTest, RestartWhenCompleteStartsAgainAtTheNextTick) {
  BehaviorTree* tree = MakeTree(Seq(P("a", "S")));
  // Set after the asset was assigned; it still counts because EnableTree copies the switch into
  // the instance.
  tree->RestartWhenComplete = true;
  tree->EnableTree();
  world_.Step(2);
  // Each frame holds one full run. Restarting within the same tick would never return for a tree
  // that succeeds at once.
  EXPECT_EQ(Take(), (Lines{"a:start", "a:S", "a:end", "a:start", "a:S", "a:end"}));
}

TEST_F(BehaviorTreeTest, TasksReachTheObjectThatCarriesTheTree) {
  BehaviorTree* tree = MakeTree(P("a", "S"));
  // The links are already there after SetAsset, without the tree being enabled.
  EXPECT_EQ(tree->instance()->task(0)->tree(), tree);
  EXPECT_EQ(tree->instance()->task(0)->gameObject(), tree->gameObject());
  EXPECT_EQ(tree->instance()->task(0)->transform(), tree->gameObject()->transform());
}

TEST_F(BehaviorTreeTest, EnableWithoutAnAssetIsLogged) {
  auto* tree = GameObject::Create("Empty")->AddComponent<BehaviorTree>();
  tree->EnableTree();
  EXPECT_TRUE(world_.log().Contains(LogType::Error, "has no asset"));
  EXPECT_FALSE(tree->isRunning());
}

TEST_F(BehaviorTreeTest, AnotherAssetReplacesTheTreeAndItsVariables) {
  BehaviorTree* tree = MakeTree(P("a", "R"), R"({"X": {"kind": "int", "value": 1}})");
  tree->EnableTree();
  world_.Step();
  Take();
  tree->SetAsset(TreeAsset::FromText(R"({"variables": {"Y": {"kind": "text"}}, "root": )" + P("b", "R") + "}",
                                     "BTData/Other"));
  // SetAsset stops the old tree before dropping it, so the running task gets its end call.
  EXPECT_EQ(Take(), (Lines{"a:end"}));
  EXPECT_EQ(tree->FindVariable<int>("X"), nullptr);
  EXPECT_NE(tree->FindVariable<std::string>("Y"), nullptr);
  // A new asset does not inherit the running state; the tree has to be enabled again.
  EXPECT_FALSE(tree->isRunning());
}

TEST_F(BehaviorTreeTest, TheComponentIsRegisteredWithItsSwitches) {
  // Looked up by registered name, so renaming the component or one of its switches in
  // RegisterPlatformBt fails here.
  const ComponentType* type = world_.registry().Find("Engine.BehaviorTree");
  ASSERT_NE(type, nullptr);
  EXPECT_NE(type->FindField("StartWhenEnabled"), nullptr);
  EXPECT_NE(type->FindField("RestartWhenComplete"), nullptr);
}

}  // namespace
}  // namespace Engine

/*
 * Drives runs from start to end through a manager and its "Truck" node, checking callback counts,
 * object positions, run objects and logged errors. The usual tree records a snapshot in its first
 * task and waits in its second, so a test steps once to fill the log, moves the truck, ends the
 * run and looks at where the truck stands. An ended run's object stays under the node until the
 * frame is over, which is why many tests look both before and after a Step. Sub-runs are built by
 * hand with SubInit and share the snapshot log of their parent.
 */
#include "world/behavior.h"

#include <gtest/gtest.h>

#include "world/behavior_node.h"
#include "world/bt_manager.h"
#include "world/world_runs_test_support.h"

namespace GameLogic {
namespace {

using Engine::GameObject;
using Engine::LogType;
using Engine::Vector3;
using runs_test::Journal;

// The waiting second task keeps a run alive until a test ends it. The snapshot exists only after
// the first Step, because starting a run does not yet tick its tasks.
const std::string kWaitTree = runs_test::SequenceTree(
    "Visit", R"({"task": "Test.Snap"}, {"task": "Test.Step", "fields": {"Wait": true}})");

// The tree of the sub-runs: one waiting task.
TreeAssetPtr RunsWorldTree() {
  return runs_test::RunsWorld::Tree(
      runs_test::SequenceTree("Sub", R"({"task": "Test.Step", "fields": {"Id": "sub", "Wait": true}})"));
}

class BehaviorTest : public ::testing::Test {
 protected:
  BehaviorTest() {
    w_.WriteTree("Visit", kWaitTree);
    manager_ = w_.MakeManager({"Truck", "Person"});
    node_ = manager_->FindNode("Truck");
  }

  // Callbacks that count their calls.
  struct Calls {
    int finished = 0;
    int failed = 0;
    int checkedOut = 0;
  };
  // The callbacks hold the counters by reference, so the Calls object must outlive every later end
  // of the run.
  Behavior* Start(Calls& calls, BehaviorInfoPtr info, const std::string& type = "Truck",
                  const std::string& tree = "Visit") {
    return manager_->StartBehavior(
        type, tree, std::move(info), [&calls] { ++calls.finished; }, [&calls] { ++calls.failed; },
        [&calls] { ++calls.checkedOut; });
  }
  // Counts child objects, so a run that has ended still counts until the next Step destroys it.
  int RunCount() const { return node_->transform()->childCount(); }

  runs_test::RunsWorld w_;
  BTManager* manager_ = nullptr;
  BehaviorNode* node_ = nullptr;
};

// A refused start reports through onfinish, not onfailed, and returns null. A caller waiting for
// its callback is therefore released even though no run was created.
TEST_F(BehaviorTest, StartErrorsLogCallFinishOnceAndCreateNothing) {
  struct Case {
    std::string type;
    std::string tree;
    std::string message;
  };
  // The last row has both an unknown type and an unknown tree. Only the type is reported, so the
  // type check comes first and the checks stop at the first error.
  const std::vector<Case> cases = {
      {"", "Visit", "开始行为错误,type或behaviorName为空"},
      {"Truck", "", "开始行为错误,type或behaviorName为空"},
      {"Boat", "Visit", "开始行为错误,不存在的行为类型:Boat"},
      {"Truck", "Nope", "开始行为错误,不存在的行为树:Nope"},
      {"Boat", "Nope", "开始行为错误,不存在的行为类型:Boat"},
  };
  for (const auto& c : cases) {
    w_.world().log().Clear();
    Calls calls;
    EXPECT_EQ(Start(calls, w_.Info(), c.type, c.tree), nullptr) << c.message;
    EXPECT_EQ(w_.world().log().Texts(LogType::Error), std::vector<std::string>{c.message});
    EXPECT_EQ(calls.finished, 1) << c.message;
    EXPECT_EQ(calls.failed, 0) << c.message;
    EXPECT_EQ(RunCount(), 0) << c.message;
  }
  // Without callbacks nothing is called and nothing breaks.
  EXPECT_EQ(manager_->StartBehavior("", "", nullptr), nullptr);
}

TEST_F(BehaviorTest, RunObjectsAreNamedAfterTreeAndCharacterOrTruck) {
  Calls calls;
  Behavior* withActor = Start(calls, w_.Info("Truck01", "Driver01"));
  Behavior* truckOnly = Start(calls, w_.Info("Truck02", ""));
  auto goneActor = w_.Info("Truck03", "Driver03");
  // The info still holds a handle to this actor, but the object is dead, so naming must fall back
  // to the truck just as it does when no actor was given.
  Engine::DestroyImmediate(goneActor->TruckActor.Get());
  Behavior* actorGone = Start(calls, goneActor);
  ASSERT_NE(withActor, nullptr);
  EXPECT_EQ(withActor->gameObject()->name(), "Visit_Driver01");
  EXPECT_EQ(truckOnly->gameObject()->name(), "Visit_Truck02");
  EXPECT_EQ(actorGone->gameObject()->name(), "Visit_Truck03");
  EXPECT_EQ(withActor->transform()->parent(), node_->transform());
  EXPECT_EQ(RunCount(), 3);
  EXPECT_FALSE(withActor->IsSubBehavior());
  EXPECT_EQ(withActor->Root(), withActor);
  EXPECT_EQ(withActor->ExternalBehavior()->name(), "Visit");
  EXPECT_TRUE(withActor->_behaviorTree->isRunning());
  EXPECT_FALSE(withActor->_behaviorTree->StartWhenEnabled);

  // A sub-run takes the tree's name alone and the parent's log.
  GameObject* subObject = GameObject::Create("Anything");
  Behavior* sub = subObject->AddComponent<Behavior>();
  sub->SubInit(withActor, RunsWorldTree(), w_.Info());
  EXPECT_EQ(subObject->name(), "Sub");
  EXPECT_EQ(sub->SnapshotAgent, withActor->SnapshotAgent);
  EXPECT_TRUE(sub->IsSubBehavior());
  EXPECT_EQ(sub->Root(), withActor);
}

// Unlike a refused start, missing info gives a real run that has already failed by the time Start
// returns. The caller gets a non-null pointer to a run whose object lasts only until the end of
// the frame.
TEST_F(BehaviorTest, MissingInfoOrTruckAndCharacterFailsTheRun) {
  // The two inputs are no record at all and a record with neither truck nor character; both must
  // take the same path, with one error line and one onfailed call.
  for (BehaviorInfoPtr info : {BehaviorInfoPtr(), w_.Info("", "")}) {
    w_.world().log().Clear();
    Calls calls;
    Behavior* run = Start(calls, info);
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(run->_isFinished);
    EXPECT_EQ(calls.failed, 1);
    EXPECT_EQ(calls.finished, 0);
    EXPECT_EQ(w_.world().log().Count(LogType::Error), 1u);
    w_.Step();
    EXPECT_EQ(RunCount(), 0);
  }
}

TEST_F(BehaviorTest, SubInitWithoutParentStaysUnstarted) {
  Behavior* sub = GameObject::Create("Loose")->AddComponent<Behavior>();
  // Without a parent SubInit gives up before it changes anything: no tree is attached, the name
  // stays, and the run is not marked finished because it never began.
  sub->SubInit(nullptr, RunsWorldTree(), w_.Info());
  EXPECT_TRUE(w_.world().log().Contains(LogType::Error, "创建子行为树失败,父节点不能为空"));
  EXPECT_FALSE(sub->_behaviorTree.IsSet());
  EXPECT_FALSE(sub->_isFinished);
  EXPECT_EQ(sub->gameObject()->name(), "Loose");
}

// Finish/Fail/Cancel × revert × root/sub-run.
TEST_F(BehaviorTest, EndMatrix) {
  enum class Kind { Finish, Fail, Cancel };
  struct Case {
    Kind kind;
    bool revert;
    bool sub;
    bool playsBack;
    int finished;
    int failed;
  };
  // Only Finish on a root run obeys the revert flag. Fail and Cancel on a root play back even when
  // given false, and a sub-run never plays back while its root lives. Cancel calls neither
  // callback. For example, a truck recorded at x = 1 and moved to x = 9 ends at 1 after a root
  // Finish(true) or Fail(false), and at 9 after a root Finish(false).
  const std::vector<Case> cases = {
      {Kind::Finish, true, false, true, 1, 0}, {Kind::Finish, false, false, false, 1, 0},
      {Kind::Fail, true, false, true, 0, 1},   {Kind::Fail, false, false, true, 0, 1},
      {Kind::Cancel, true, false, true, 0, 0}, {Kind::Cancel, false, false, true, 0, 0},
      {Kind::Finish, true, true, false, 1, 0}, {Kind::Finish, false, true, false, 1, 0},
      {Kind::Fail, true, true, false, 0, 1},   {Kind::Fail, false, true, false, 0, 1},
      {Kind::Cancel, true, true, false, 0, 0}, {Kind::Cancel, false, true, false, 0, 0},
  };
  int index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(index++);
    Calls rootCalls;
    auto info = w_.Info();
    GameObject* truck = info->Truck.Get();
    truck->transform()->SetPosition({1, 0, 0});
    Behavior* root = Start(rootCalls, info);
    w_.Step();  // the Snap task recorded the truck's position
    truck->transform()->SetPosition({9, 0, 0});

    Behavior* run = root;
    Calls subCalls;
    // Points at the counters of the run being ended, so in the sub-run rows an unexpected call on
    // the root does not hide in the expected counts.
    Calls& calls = c.sub ? subCalls : rootCalls;
    if (c.sub) {
      run = GameObject::Create("SubObject")->AddComponent<Behavior>();
      run->SubInit(
          root, RunsWorldTree(), info, [&subCalls] { ++subCalls.finished; },
          [&subCalls] { ++subCalls.failed; });
    }
    // Inside the callback the world is already reverted (or not) and the run counts as ended.
    Vector3 seenInCallback(-1, -1, -1);
    bool endedInCallback = false;
    auto look = [&] {
      seenInCallback = truck->transform()->position();
      endedInCallback = run->_isFinished;
    };
    // Replaces the callback given at the start, so each end is counted once, together with what
    // the callback could see at that moment.
    run->_onfinish = [&, look] {
      look();
      ++calls.finished;
    };
    run->_onfailed = [&, look] {
      look();
      ++calls.failed;
    };
    // The raw pointer cannot tell when the object is destroyed; this handle turns false then.
    Engine::Ref<GameObject> runObject(run->gameObject());
    switch (c.kind) {
      case Kind::Finish:
        run->Finish(c.revert);
        break;
      case Kind::Fail:
        run->Fail(c.revert);
        break;
      case Kind::Cancel:
        run->Cancel(c.revert);
        break;
    }
    EXPECT_EQ(calls.finished, c.finished);
    EXPECT_EQ(calls.failed, c.failed);
    const Vector3 expected = c.playsBack ? Vector3(1, 0, 0) : Vector3(9, 0, 0);
    EXPECT_EQ(truck->transform()->position(), expected);
    // In the Cancel rows no callback runs, so the values it would have captured are still their
    // initial ones and must not be compared.
    if (c.finished + c.failed > 0) {
      EXPECT_EQ(seenInCallback, expected);
      EXPECT_TRUE(endedInCallback);
    }
    // Playback empties the log. Without it the truck's entry stays, either because a root finished
    // without reverting or because the log belongs to the sub-run's root.
    EXPECT_EQ(run->SnapshotAgent->mSnapshotsDic().empty(), c.playsBack);
    EXPECT_FALSE(run->_behaviorTree->isRunning());
    EXPECT_TRUE(runObject);  // destruction waits for the end of the frame
    w_.Step();
    EXPECT_FALSE(runObject);
    // Ending a sub-run leaves its root running, so the root is cancelled here to keep it from
    // living on into the next row.
    if (c.sub) root->Cancel(false);
    w_.Step();
  }
}

// After the first end every further call only writes one error line, whatever its kind or flag.
// Four extra calls therefore give exactly four equal lines, and no callback runs again.
TEST_F(BehaviorTest, RepeatedEndsOnlyLogWithTheRootsTreeName) {
  Calls calls;
  Behavior* run = Start(calls, w_.Info());
  run->Finish(true);
  w_.world().log().Clear();
  run->Finish(true);
  run->Fail(false);
  run->Cancel(true);
  run->ForceFinish();
  EXPECT_EQ(calls.finished, 1);
  EXPECT_EQ(calls.failed, 0);
  EXPECT_EQ(w_.world().log().Texts(LogType::Error),
            std::vector<std::string>(4, "重复调用BehaviorFinish,行为树名称:Visit"));

  // A sub-run's repeated end names the root's tree.
  Behavior* root = Start(calls, w_.Info());
  Behavior* sub = GameObject::Create("S")->AddComponent<Behavior>();
  // The sub-run's own tree is called "Sub", so finding "Visit" in the log line shows that the name
  // was taken from the root.
  sub->SubInit(root, RunsWorldTree(), w_.Info());
  sub->Finish(false);
  w_.world().log().Clear();
  sub->Finish(false);
  EXPECT_TRUE(w_.world().log().Contains(LogType::Error, "重复调用BehaviorFinish,行为树名称:Visit"));
}

// The run is marked ended before its callback is called, so ends issued from inside cannot
// recurse. StopBehavior reaches the run too, since its object is still a child of the node, which
// makes three error lines: Finish, StopBehavior and Fail.
TEST_F(BehaviorTest, ACallbackThatEndsItsRunAgainOrStopsItsTypeOnlyLogs) {
  Calls calls;
  Behavior* run = Start(calls, w_.Info());
  int finishes = 0;
  run->_onfinish = [&] {
    ++finishes;
    run->Finish(true);
    manager_->StopBehavior("Truck");
    run->Fail(false);
  };
  run->Finish(true);
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(w_.world().log().Count(LogType::Error), 3u);
}

// The second task ends the run in the middle of a tick. The sequence must not move on to "after",
// so the journal holds only the three lines of "a", and a further Step adds nothing.
TEST_F(BehaviorTest, NoTaskOfAnEndedRunTicksAgainInThatFrame) {
  auto tree = runs_test::RunsWorld::Tree(
      runs_test::SequenceTree("Quick", R"({"task": "Test.Step", "fields": {"Id": "a"}}, {"task": "Test.End"},
                  {"task": "Test.Step", "fields": {"Id": "after"}})"));
  Calls calls;
  Behavior* run = node_->CreateBehavior(tree, w_.Info(), [&] { ++calls.finished; });
  Engine::Ref<Behavior> runRef(run);
  w_.Step();
  EXPECT_EQ(calls.finished, 1);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a:start", "a:update", "a:end"}));
  EXPECT_FALSE(runRef);  // ended and destroyed with the frame
  w_.Step();
  EXPECT_EQ(RunCount(), 0);
  EXPECT_EQ(Journal().size(), 3u);
}

// Each callback writes down its truck's x at the moment it is called. The trucks were recorded at
// 0 and moved to 7, so "finish0@0" proves that playback came before the callback. It also proves
// the order of the runs, which is that of the node's children.
TEST_F(BehaviorTest, StopBehaviorFinishesTheThreeRunsItHasEachAfterItsPlayback) {
  std::vector<std::string> order;
  std::vector<GameObject*> trucks;
  for (int i = 0; i < 3; ++i) {
    auto info = w_.Info("T" + std::to_string(i), "");
    trucks.push_back(info->Truck.Get());
    manager_->StartBehavior("Truck", "Visit", info, [&order, &trucks, i, this] {
      order.push_back("finish" + std::to_string(i) + "@" +
                      std::to_string(int(trucks[i]->transform()->position().x)));
      // A new run of the same type, started from the callback, keeps running.
      if (i == 0) manager_->StartBehavior("Truck", "Visit", w_.Info("Late", ""));
    });
  }
  w_.Step();
  for (GameObject* truck : trucks) truck->transform()->SetPosition({7, 0, 0});
  // The list of runs is fixed before the first one finishes. The "Late" run started by callback 0
  // is not in it and goes on, even though it hangs under the same node.
  manager_->StopBehavior("Truck");
  EXPECT_EQ(order, (std::vector<std::string>{"finish0@0", "finish1@0", "finish2@0"}));
  // The three ended runs are destroyed with this frame, so "Late" becomes the only child.
  w_.Step();
  ASSERT_EQ(RunCount(), 1);
  EXPECT_EQ(node_->transform()->GetChild(0)->name(), "Visit_Late");
  EXPECT_FALSE(node_->transform()->GetChild(0)->gameObject()->GetComponent<Behavior>()->_isFinished);

  w_.world().log().Clear();
  manager_->StopBehavior("Boat");
  EXPECT_EQ(w_.world().log().Texts(LogType::Error),
            std::vector<std::string>{"开始行为错误,不存在的行为类型:Boat"});
}

// StopBehavior does not pass over children that have ended but are not yet destroyed; it finishes
// them again, which logs the repeated end and leaves the callback count at one.
TEST_F(BehaviorTest, StopBehaviorOnRunsAwaitingDestructionLogsTheRepeatedEnd) {
  Calls calls;
  Behavior* run = Start(calls, w_.Info());
  run->Finish(false);
  node_->StopBehavior();
  EXPECT_EQ(calls.finished, 1);
  EXPECT_TRUE(w_.world().log().Contains(LogType::Error, "重复调用BehaviorFinish,行为树名称:Visit"));
}

// Restart has two halves. The old run's playback, the emptied log, the stopped tree and the new
// Info are visible as soon as it returns, while the tree is enabled again only in the next frame.
TEST_F(BehaviorTest, RestartPlaysBackAtOnceAndStartsAgainOneFrameLaterWithTheNewInfo) {
  auto info = w_.Info("Old", "");
  GameObject* oldTruck = info->Truck.Get();
  Calls calls;
  Behavior* run = Start(calls, info);
  w_.Step();
  oldTruck->transform()->SetPosition({5, 0, 0});
  // Drops the lines of the first start, so the journal shows only what the restart causes.
  Journal().clear();
  auto next = w_.Info("New", "");
  GameObject* newTruck = next->Truck.Get();
  newTruck->transform()->SetPosition({3, 0, 0});
  run->Restart(next, true);
  EXPECT_EQ(oldTruck->transform()->position(), Vector3(0, 0, 0));
  EXPECT_TRUE(run->SnapshotAgent->mSnapshotsDic().empty());
  EXPECT_FALSE(run->_behaviorTree->isRunning());
  EXPECT_EQ(Journal(), std::vector<std::string>{"step:end"});
  EXPECT_EQ(run->Info, next);
  w_.Step();
  EXPECT_TRUE(run->_behaviorTree->isRunning());
  // The previous Step turned the tree on again; after this one the waiting task has started and
  // updated, and the Snap task before it has recorded the new truck at x = 3.
  w_.Step();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"step:end", "step:start", "step:update"}));
  // The Snap task recorded the new truck this time; the callbacks stayed.
  newTruck->transform()->SetPosition({8, 0, 0});
  // Although false is passed, a failed root plays back, taking the new truck from 8 to 3. The
  // count of one shows that the callbacks given at the first start survived the restart.
  run->Fail(false);
  EXPECT_EQ(newTruck->transform()->position(), Vector3(3, 0, 0));
  EXPECT_EQ(calls.failed, 1);
}

// Restart leaves an enable pending for the next frame. If the run is cancelled first, that pending
// step must do nothing, so no task writes to the journal and the tree goes away with its object.
TEST_F(BehaviorTest, TheReEnableAfterRestartSkipsARunThatEndedInBetween) {
  Calls calls;
  Behavior* run = Start(calls, w_.Info());
  Engine::Ref<Engine::BehaviorTree> tree = run->_behaviorTree;
  run->Restart(w_.Info(), false);
  run->Cancel(false);
  Journal().clear();
  w_.Step();
  EXPECT_TRUE(Journal().empty());
  EXPECT_FALSE(tree);
}

// What a sub-run records goes into its root's log and outlives the sub-run. The log holds two
// entries, the truck's position from the root's Snap task and the object "Made"; both are undone
// only when the root finishes.
TEST_F(BehaviorTest, SubRunLeavesTheSharedLogToItsRoot) {
  auto info = w_.Info();
  GameObject* truck = info->Truck.Get();
  Calls calls;
  Behavior* root = Start(calls, info);
  Behavior* sub = GameObject::Create("Sub")->AddComponent<Behavior>();
  sub->SubInit(root, RunsWorldTree(), info);
  GameObject* made = GameObject::Create("Made");
  Engine::Ref<GameObject> madeRef(made);
  sub->Record(made, std::make_shared<DestroySnapshot>(made));
  w_.Step();
  truck->transform()->SetPosition({4, 0, 0});
  sub->Finish(true);
  // Finish(true) on the sub-run did not trigger the DestroySnapshot, because playback is left to
  // the root.
  EXPECT_TRUE(made->alive());
  EXPECT_EQ(root->SnapshotAgent->mSnapshotsDic().size(), 2u);
  root->Finish(true);
  w_.Step();
  EXPECT_FALSE(madeRef);
  EXPECT_EQ(truck->transform()->position(), Vector3(0, 0, 0));
}

// Once the parent object is destroyed, the sub-run counts as a root and takes over playback of the
// log it still shares. Otherwise entries recorded after the root ended would never be undone.
TEST_F(BehaviorTest, ASubRunWhoseParentIsGonePlaysTheSharedLogBack) {
  Calls calls;
  Behavior* root = Start(calls, w_.Info());
  GameObject* subObject = GameObject::Create("Sub");
  Behavior* sub = subObject->AddComponent<Behavior>();
  sub->SubInit(root, RunsWorldTree(), w_.Info());
  GameObject* made = GameObject::Create("Made");
  sub->Record(made, std::make_shared<DestroySnapshot>(made));
  root->Cancel(false);  // its log is played back and cleared already
  // Recorded after the root's playback, so only the sub-run's own end can destroy this second
  // object.
  made = GameObject::Create("Made2");
  Engine::Ref<GameObject> madeRef(made);
  sub->Record(made, std::make_shared<DestroySnapshot>(made));
  w_.Step();  // the root's object is gone; the log lives on with the sub-run
  EXPECT_FALSE(sub->IsSubBehavior());
  sub->Finish(true);
  w_.Step();
  EXPECT_FALSE(madeRef);
}

// Root follows Parent links and stops before it would visit a run twice. With a and b as each
// other's parent, the walk from a ends at b and the walk from b ends at a; a run that is its own
// parent is its own root.
TEST_F(BehaviorTest, RootStopsAtAParentCycle) {
  Calls calls;
  Behavior* a = Start(calls, w_.Info());
  Behavior* b = Start(calls, w_.Info());
  a->Parent = b;
  b->Parent = a;
  EXPECT_EQ(a->Root(), b);
  EXPECT_EQ(b->Root(), a);
  a->Parent = a;
  EXPECT_EQ(a->Root(), a);
  a->Finish(false);
  a->Finish(false);  // the repeated end names a tree without looping
  EXPECT_TRUE(w_.world().log().Contains(LogType::Error, "重复调用BehaviorFinish,行为树名称:Visit"));
}

// CheckOut is a notification, not an end: it may be repeated, leaves the run unfinished, and does
// nothing when the callback is empty.
TEST_F(BehaviorTest, CheckOutCallsItsCallbackAnyNumberOfTimesAndTheRunGoesOn) {
  Calls calls;
  Behavior* run = Start(calls, w_.Info());
  run->CheckOut();
  run->CheckOut();
  EXPECT_EQ(calls.checkedOut, 2);
  EXPECT_FALSE(run->_isFinished);
  run->_oncheckOut = nullptr;
  run->CheckOut();
  EXPECT_EQ(calls.checkedOut, 2);
}

TEST_F(BehaviorTest, RevertAndClearRecordWorkInEveryState) {
  Calls calls;
  auto info = w_.Info();
  GameObject* truck = info->Truck.Get();
  Behavior* run = Start(calls, info);
  // No Step has run, so the Snap task has recorded nothing yet and the test fills the log itself.
  run->Record(truck, std::make_shared<PositionSnapshot>(truck));
  truck->transform()->SetPosition({2, 0, 0});
  run->Revert();
  EXPECT_EQ(truck->transform()->position(), Vector3(0, 0, 0));
  EXPECT_TRUE(run->SnapshotAgent->mSnapshotsDic().empty());
  run->Record(truck, std::make_shared<PositionSnapshot>(truck));
  // Both calls empty the log without ending the run, but Revert applies the entries first, which
  // is what brought the truck back from 2 to 0.
  run->ClearRecord();
  EXPECT_TRUE(run->SnapshotAgent->mSnapshotsDic().empty());
  EXPECT_FALSE(run->_isFinished);
}

}  // namespace
}  // namespace GameLogic

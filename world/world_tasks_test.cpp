// The spot-reservation, queue and small tasks inside running trees.
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "world/actor_node_component.h"
#include "world/placeholder_manager.h"
#include "world/queue_point.h"
#include "world/server.h"
#include "world/small_tasks.h"
#include "world/snapshots.h"
#include "world/world_tasks_fixture.h"

namespace {

using Engine::Vector3;

// Builds the trees from JSON text and runs them through the fixture's Run, which counts the
// outcomes in finished, failed and checkedOut.
class TasksTest : public WorldTasksTest {
 protected:
  // The argument is one task or several separated by commas, pasted unchecked into the children
  // array. A sequence goes on to the next child only after a success, so a later task doubles as
  // proof that the earlier ones succeeded.
  static std::string Seq(const std::string& tasks) {
    return R"({"task": "Sequence", "children": [)" + tasks + "]}";
  }
  // Dereferences the current manager, so it must not be called once the managers' object is
  // destroyed.
  GameLogic::PlaceholderManager& Spots() { return *GameLogic::PlaceholderManager::GetInstance(); }
};

TEST_F(TasksTest, PlaceholderTaskPlacesReadsAndReleasesForTheRunsArea) {
  auto* driver = Actor("Driver", Vector3(), false);
  // The first task has no Type and therefore places. The second reads the same spot into Got, and
  // both run within the single step below.
  GameLogic::Behavior* run =
      Run(Seq(R"({"task": "GameLogic.PlaceholderAction", "fields": {"Key": "Pump_0", "Actor": {"var": "Me"}}},
             {"task": "GameLogic.PlaceholderAction", "fields": {"Type": "Get", "Key": "Pump_0", "Actor": {"var": "Got"}}})"),
          R"({"Me": {"kind": "object"}, "Got": {"kind": "object"}})", {{"Me", driver}});
  world.Step(1);
  EXPECT_EQ(Spots().Get("Gas", 2, "Pump_0").Get(), driver);
  EXPECT_EQ(Variable<Engine::Ref<Engine::GameObject>>(run, "Got")->Get(), driver);

  // A second run releases the spot: reservations live in the manager and outlast the run that made
  // them. The area and serial come from the info of the run, "Gas" and 2, and not from the task's
  // fields.
  Run(Seq(R"({"task": "GameLogic.PlaceholderAction", "fields": {"Type": "Remove", "Key": "Pump_0", "Actor": {"var": "Me"}}})"),
      R"({"Me": {"kind": "object"}})", {{"Me", driver}});
  world.Step(1);
  EXPECT_FALSE(Spots().Get("Gas", 2, "Pump_0").IsSet());
  EXPECT_EQ(Spots().GetAreaPlaceCount("Gas", 2), 0);
}

TEST_F(TasksTest, PlaceholderTaskWithoutManagersFailsTheRun) {
  // Destroyed at once and not at the end of a frame, so the manager is gone before the run starts.
  Engine::DestroyImmediate(managers->gameObject());
  Run(Seq(R"({"task": "GameLogic.PlaceholderAction", "fields": {"Key": "Pump_0"}})"));
  world.Step(1);
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "no PlaceholderManager"));
}

TEST_F(TasksTest, RandomSpotTaskPicksOnlyFreeSpots) {
  auto* root = Engine::GameObject::Create("Spots");
  for (int i = 0; i < 3; ++i)
    Engine::GameObject::Create("Spot" + std::to_string(i))->transform()->SetParent(root->transform());
  auto* holder = Actor("Holder", Vector3(), false);
  // With Park_0 and Park_2 held, index 1 is the only free one of three. The result is the same
  // whatever number is drawn; the seed just keeps the run repeatable.
  Spots().Place("Gas", 2, "Park_0", holder);
  Spots().Place("Gas", 2, "Park_2", holder);
  Engine::Random::InitState(3);
  GameLogic::Behavior* run = Run(
      Seq(R"({"task": "GameLogic.GetRandomPlaceholderAction", "fields": {"root": {"var": "Root"}, "count": 3,
             "Key": "Park", "outputInt": {"var": "N"}, "outputObj": {"var": "Obj"}, "outputKey": {"var": "K"}}})"),
      R"({"Root": {"kind": "object"}, "N": {"kind": "int", "value": -1}, "Obj": {"kind": "object"}, "K": {"kind": "text"}})",
      {{"Root", root}});
  world.Step(1);
  EXPECT_EQ(*Variable<int>(run, "N"), 1);
  EXPECT_EQ(*Variable<std::string>(run, "K"), "Park_1");
  EXPECT_EQ(Variable<Engine::Ref<Engine::GameObject>>(run, "Obj")->Get()->name(), "Spot1");
}

TEST_F(TasksTest, RandomSpotTaskTable) {
  auto* root = Engine::GameObject::Create("Spots");
  for (int i = 0; i < 2; ++i) Engine::GameObject::Create("Spot")->transform()->SetParent(root->transform());
  auto* holder = Actor("Holder", Vector3(), false);
  struct Case {
    const char* name;
    int count;
    bool holdAll;
    // The failure counter is never reset in this test, so the number is a running total and the
    // order of the cases matters.
    int failedRuns;  // runs failed after this case
  };
  const Case cases[] = {
      {"count 0 draws nothing", 0, false, 0},
      {"all held keeps the outputs", 2, true, 0},
      {"too few children fails", 3, false, 1},
  };
  // The spots held by the second case stay held for the third. That one fails because it asks for
  // 3 spots where the root has 2 children.
  for (const Case& c : cases) {
    if (c.holdAll) {
      Spots().Place("Gas", 2, "P_0", holder);
      Spots().Place("Gas", 2, "P_1", holder);
    }
    GameLogic::Behavior* run = Run(
        Seq(R"({"task": "GameLogic.GetRandomPlaceholderAction", "fields": {"root": {"var": "Root"}, "count": )" +
            std::to_string(c.count) + R"(, "Key": "P", "outputInt": {"var": "N"}}})"),
        R"({"Root": {"kind": "object"}, "N": {"kind": "int", "value": -1}})", {{"Root", root}});
    world.Step(1);
    EXPECT_EQ(failed, c.failedRuns) << c.name;
    if (!c.failedRuns) {
      // N was declared as -1, so finding -1 shows that the task left its output alone.
      EXPECT_EQ(*Variable<int>(run, "N"), -1) << c.name;
    }
  }
}

class QueueTasksTest : public TasksTest {
 protected:
  // The queue starts with room for one, so the second visitor can join only because Visit first
  // raises the length to 2.
  void SetUp() override {
    auto* go = Engine::GameObject::Create("Queue");
    go->transform()->SetPosition(Vector3(0, 0, 10));
    point = go->AddComponent<QueuePoint>();
    point->size = 1;
    point->space = 2.0f;
  }
  // Joins, grows the queue first, waits for the head, then leaves.
  GameLogic::Behavior* Visit(Engine::GameObject* actor) {
    // Every task names the queue through the variable Q. The leaving step gives no value, as it
    // takes out whoever stands at the head.
    return Run(Seq(R"({"task": "GameLogic.SetQueueLength", "fields": {"queue": {"var": "Q"}, "length": 2}},
                  {"task": "GameLogic.SetQueueAction", "fields": {"queue": {"var": "Q"}, "value": {"var": "Me"}}},
                  {"task": "GameLogic.WaitQueueAction", "fields": {"queueObject": {"var": "Q"}, "truckActor": {"var": "Me"}}},
                  {"task": "GameLogic.SetQueueAction", "fields": {"type": "Dequeue", "queue": {"var": "Q"}}},
                  {"task": "GameLogic.FinishAction"})"),
               R"({"Q": {"kind": "object"}, "Me": {"kind": "object"}})",
               {{"Q", point->gameObject()}, {"Me", actor}});
  }
  QueuePoint* point = nullptr;
};

TEST_F(QueueTasksTest, SecondInLineWaitsUntilTheHeadLeavesAndItStandsAtThePoint) {
  auto* first = Actor("First", Vector3(0, 0, 9));
  auto* second = Actor("Second", Vector3(0, 0, 4));
  Visit(first);
  Visit(second);
  // One step is enough for both runs to set the length, join and begin waiting.
  world.Step(1);
  EXPECT_EQ(point->size, 2);
  EXPECT_EQ(point->Count(), 2);
  world.Step(20, 0.05);  // the first reaches the point and leaves
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(point->Peek().Get(), second);
  // The second has at most 6 units to go, from z = 4 to 10. At speed 4 that takes 1.5 s, and 60
  // steps of 0.05 s give 3 s.
  world.Step(60, 0.05);
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(point->Count(), 0);
  EXPECT_NEAR(second->transform()->position().z, 10.0f, 0.2f);
  // The wait ended the head's move: it stands, facing the point's direction, idling.
  EXPECT_FALSE(second->GetComponent<GameLogic::NavMove>()->isMoving());
  EXPECT_EQ(second->GetComponent<Engine::Animator>()->CurrentStateName(0), "Idle");
}

TEST_F(QueueTasksTest, FullQueueFailsTheJoinTask) {
  auto* a = Actor("A", Vector3(0, 0, 9));
  auto* b = Actor("B", Vector3(0, 0, 4));
  point->size = 1;
  // These trees leave out the length task, so the capacity stays 1 and the second actor finds the
  // queue full.
  for (auto* go : {a, b}) {
    Run(Seq(R"({"task": "GameLogic.SetQueueAction", "fields": {"queue": {"var": "Q"}, "value": {"var": "Me"}}},
               {"task": "GameLogic.FinishAction"})"),
        R"({"Q": {"kind": "object"}, "Me": {"kind": "object"}})", {{"Q", point->gameObject()}, {"Me", go}});
  }
  world.Step(1);
  EXPECT_EQ(finished, 1);  // the second run's sequence stops at the failed join
  EXPECT_EQ(point->Count(), 1);
}

TEST_F(QueueTasksTest, WaitingOnAnEmptyQueueOrWithoutAQueuePointFails) {
  auto* a = Actor("A", Vector3(0, 0, 9));
  Run(Seq(R"({"task": "GameLogic.WaitQueueAction", "fields": {"queueObject": {"var": "Q"}, "truckActor": {"var": "Me"}}})"),
      R"({"Q": {"kind": "object"}, "Me": {"kind": "object"}})", {{"Q", point->gameObject()}, {"Me", a}});
  world.Step(1);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "Queue 队列为空"));
  // Here Q holds the actor itself, an object without a QueuePoint, so the task fails for a
  // different reason than in the first run.
  Run(Seq(R"({"task": "GameLogic.WaitQueueAction", "fields": {"queueObject": {"var": "Q"}, "truckActor": {"var": "Me"}}})"),
      R"({"Q": {"kind": "object"}, "Me": {"kind": "object"}})", {{"Q", a}, {"Me", a}});
  world.Step(1);
  // Of the two runs only one has reached the failure callback; the empty queue shows up in the
  // log.
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "no QueuePoint on A"));
}

TEST_F(TasksTest, ChangeSkinShowsOnlyTheNamedChildOfEachPart) {
  auto* actor = Actor("Driver", Vector3(), false);
  // Hangs a new, active object under the given parent, to build the tree of model, parts and
  // skins.
  auto add = [](Engine::Transform* parent, const std::string& name) {
    auto* go = Engine::GameObject::Create(name);
    go->transform()->SetParent(parent);
    return go;
  };
  auto* model = add(actor->transform(), "Model");
  auto* cloth = add(model->transform(), "Cloth");
  auto* red = add(cloth->transform(), "Red");
  auto* blue = add(cloth->transform(), "Blue");
  auto* hair = add(model->transform(), "Hair");
  auto* bun = add(hair->transform(), "Bun");
  // Red starts on and Blue off, so the task has to switch both to pass; leaving things as they are
  // would fail.
  blue->SetActive(false);
  Run(Seq(R"({"task": "GameLogic.ChangeSkin", "fields": {"Actor": {"var": "Me"}, "Skin": "Blue"}})"),
      R"({"Me": {"kind": "object"}})", {{"Me", actor}});
  world.Step(1);
  EXPECT_FALSE(red->activeSelf());
  EXPECT_TRUE(blue->activeSelf());
  EXPECT_FALSE(bun->activeSelf());  // no child named so: all off
  // A part without the named child, like Hair, does not make the task fail.
  EXPECT_EQ(failed, 0);
}

TEST_F(TasksTest, AbsentObjectsFailTheirTasks) {
  struct Case {
    const char* task;
    const char* logged;
    // Tells whether the failure callback of the run is called. In every case the task itself
    // fails, but some tasks only log and stop the sequence.
    bool failsRun;
  };
  const Case cases[] = {
      {R"({"task": "GameLogic.ChangeSkin", "fields": {"Actor": {"var": "None"}}})",
       "ChangeSkin: the object None", true},
      {R"({"task": "GameLogic.SnapshotAction", "fields": {"Actor": {"var": "None"}, "Destroy": true}})",
       "SnapshotAction: the object None", true},
      {R"({"task": "GetName", "fields": {"target": {"var": "None"}}})", "GetName: the object None", false},
      {R"({"task": "GetActorNode", "fields": {"Actor": {"var": "None"}}})", "GetActorNode: the object None",
       false},
      {R"({"task": "GameLogic.CreateSceneObjectAction"})", "不能创建空物体", true},
  };
  for (const Case& c : cases) {
    // Counters and log are cleared for each case, so that an earlier message or failure cannot
    // satisfy a later check.
    failed = finished = 0;
    world.log().Clear();
    // None is declared as an object variable and never set, so tasks that use it find no object.
    Run(Seq(std::string(c.task) + R"(, {"task": "GameLogic.FinishAction"})"),
        R"({"None": {"kind": "object"}})");
    world.Step(1);
    EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, c.logged)) << c.task;
    EXPECT_EQ(finished, 0) << c.task;  // the task failed, so the finish task never ran
    EXPECT_EQ(failed, c.failsRun ? 1 : 0) << c.task;
  }
}

TEST_F(TasksTest, FinishTaskTable) {
  for (bool fail : {false, true}) {
    finished = failed = 0;
    auto* created = Actor("Temp", Vector3(), false);
    GameLogic::Behavior* run =
        Run(Seq(std::string(R"({"task": "GameLogic.FinishAction", "fields": {"Fail": )") +
                (fail ? "true" : "false") + "}}"));
    // The snapshot is recorded before the first tick, so it is already waiting when the finish
    // task ends the run.
    run->Record(created, std::make_shared<GameLogic::DestroySnapshot>(created));
    // The reference is taken while the object is alive; it turns false on destruction, where the
    // raw pointer would dangle. Both outcomes are expected to play the snapshots back.
    Engine::Ref<Engine::GameObject> createdRef(created);
    world.Step(1);
    EXPECT_EQ(finished, fail ? 0 : 1);
    EXPECT_EQ(failed, fail ? 1 : 0);
    EXPECT_FALSE(createdRef) << "played back";
  }
}

TEST_F(TasksTest, CheckOutAndWaitDestroyReportAndGoOn) {
  Run(Seq(R"({"task": "GameLogic.CheckOutAction"}, {"task": "GameLogic.CheckOutAction"},
             {"task": "GameLogic.WaitDestroyAction"}, {"task": "GameLogic.FinishAction"})"));
  world.Step(1);
  // Checking out does not end the run: the callback comes once per task, and the sequence still
  // gets to its finish task.
  EXPECT_EQ(checkedOut, 2);
  EXPECT_EQ(finished, 1);
}

class CreateObjectTest : public TasksTest {
 protected:
  void SetUp() override {
    auto game = world.dataFolder() / "game";
    std::filesystem::create_directories(game / "Resources" / "Prefab");
    // The template field of the trees, "Prefab/Cone", is this file's path below Resources without
    // its extension. The temporary stream closes with the statement, so the file is complete
    // before SetRoot.
    std::ofstream(game / "Resources" / "Prefab" / "Cone.prefab") << R"({"name": "Cone"})";
    Engine::Resources::SetRoot(game);
  }
  // Makes one cone and then ends the run, successfully or not; revertible decides whether the cone
  // is tied to the run.
  GameLogic::Behavior* Create(bool revertible, bool fail) {
    return Run(
        Seq(std::string(
                R"({"task": "GameLogic.CreateSceneObjectAction", "fields": {"ObjectTemplate": "Prefab/Cone",
                               "storedValue": {"var": "Made"}, "Revertible": )") +
            (revertible ? "true" : "false") +
            R"(}}, {"task": "GameLogic.FinishAction", "fields": {"Fail": )" + (fail ? "true" : "false") +
            "}}"),
        R"({"Made": {"kind": "object"}})");
  }
};

TEST_F(CreateObjectTest, RevertibleObjectsGoWithTheRunAndOthersStay) {
  Create(true, true);
  Create(true, true);
  Create(false, true);
  // Each run ends in failure by its finish task. The two revertible cones go with their runs, and
  // the third stays.
  world.Step(3);
  EXPECT_EQ(failed, 3);
  EXPECT_EQ(Engine::FindObjectsOfType<Engine::Transform>().size() > 0, true);
  int cones = 0;
  for (auto* t : Engine::FindObjectsOfType<Engine::Transform>())
    if (t->name() == "Cone(Clone)") ++cones;
  EXPECT_EQ(cones, 1);
}

TEST_F(TasksTest, GetActorNodeFindsTheRootByKey) {
  auto* actor = Actor("Driver", Vector3(), false);
  auto* hand = Engine::GameObject::Create("Hand");
  hand->transform()->SetParent(actor->transform());
  // The Head entry has no transform and comes first, so the search must get past it to reach Hand.
  actor->AddComponent<ActorNodeComponent>()->Roots = {{"Head", nullptr}, {"Hand", hand->transform()}};
  // The third task asks for a key that is not in the list and writes to the same variable R, which
  // shows whether a miss clears the earlier result.
  GameLogic::Behavior* run = Run(
      Seq(R"({"task": "GetActorNode", "fields": {"Actor": {"var": "Me"}, "Key": "Hand", "Root": {"var": "R"}}},
             {"task": "GetName", "fields": {"target": {"var": "R"}, "name": {"var": "N"}}},
             {"task": "GetActorNode", "fields": {"Actor": {"var": "Me"}, "Key": "Foot", "Root": {"var": "R"}}})"),
      R"({"Me": {"kind": "object"}, "R": {"kind": "object"}, "N": {"kind": "text"}})", {{"Me", actor}});
  world.Step(1);
  EXPECT_EQ(*Variable<std::string>(run, "N"), "Hand");
  EXPECT_EQ(Variable<Engine::Ref<Engine::GameObject>>(run, "R")->Get(),
            hand);  // a missing key keeps the value
  // A missing key is not an error, so nothing may be logged for it.
  EXPECT_EQ(world.log().Count(Engine::LogType::Error), 0u);
}

TEST_F(TasksTest, IntDictionaryTable) {
  struct Case {
    const char* keys;
    const char* values;
    int input;
    bool success;
    int output;
  };
  // Without keys the input is the index into the values: 2 gives 30, and 3 is out of range. With
  // keys the first match wins, so 5 in [5, 5] gives 1. More keys than values fails even for key 1,
  // whose own value is present.
  const Case cases[] = {
      {"[]", "[10, 20, 30]", 0, true, 10}, {"[]", "[10, 20, 30]", 2, true, 30},
      {"[]", "[10, 20, 30]", 3, false, 0}, {"[5, 5]", "[1, 2]", 5, true, 1},
      {"[1, 2, 3]", "[7]", 1, false, 0},  // more keys than values
  };
  for (const Case& c : cases) {
    GameLogic::Behavior* run =
        Run(Seq(std::string(R"({"task": "IntDictionary", "fields": {"keys": )") + c.keys + R"(, "values": )" +
                c.values + R"(, "input": )" + std::to_string(c.input) + R"(, "ouput": {"var": "Out"}}})"),
            R"({"Out": {"kind": "int"}})");
    world.Step(1);
    // The trees have no finish task, so the result is read from the status of the tree and not
    // from the counters.
    EXPECT_EQ(run->_behaviorTree->status(),
              c.success ? Engine::TaskStatus::Success : Engine::TaskStatus::Failure)
        << c.keys << c.input;
    // The output is compared only on success; the 0 in the failing rows is a filler.
    if (c.success) {
      EXPECT_EQ(*Variable<int>(run, "Out"), c.output) << c.keys << c.input;
    }
  }
}

TEST_F(TasksTest, RandomPositionTable) {
  // A fixed seed repeats the same draws on every test run, and 20 rounds try the limits on many
  // values.
  Engine::Random::InitState(11);
  for (int i = 0; i < 20; ++i) {
    GameLogic::Behavior* run = Run(
        Seq(R"({"task": "GetRandomPosition", "fields": {"type": "Box", "range": [2, 0, 0], "storeValue": {"var": "B"}}},
               {"task": "GetRandomPosition", "fields": {"type": "Sphere", "radius": 3, "storeValue": {"var": "S"}}},
               {"task": "GetRandomPosition", "fields": {"type": "Circl", "radius": 2, "storeValue": {"var": "C"}}},
               {"task": "GetRandomEulerAngle", "fields": {"storeValue": {"var": "E"}}})"),
        R"({"B": {"kind": "vector3"}, "S": {"kind": "vector3"}, "C": {"kind": "vector3"}, "E": {"kind": "vector3"}})");
    world.Step(1);
    Vector3 box = *Variable<Vector3>(run, "B");
    // The range is the full width of the box, centred on zero: a range of 2 allows x from -1 to 1,
    // and a range of 0 pins y and z to 0.
    EXPECT_LE(std::abs(box.x), 1.0f);
    EXPECT_EQ(box.y, 0.0f);
    EXPECT_EQ(box.z, 0.0f);
    // The small surplus over the radius allows for float rounding of points near the surface.
    EXPECT_LE(Variable<Vector3>(run, "S")->magnitude(), 3.0001f);
    Vector3 circle = *Variable<Vector3>(run, "C");
    EXPECT_LE(circle.magnitude(), 2.0001f);
    // The circle lies in the x-y plane, so z stays 0 and the magnitude is the distance within that
    // plane.
    EXPECT_EQ(circle.z, 0.0f);
    Vector3 euler = *Variable<Vector3>(run, "E");
    EXPECT_GE(euler.y, 0.0f);
    // 360 is excluded because it is the same heading as 0.
    EXPECT_LT(euler.y, 360.0f);
  }
}

TEST_F(TasksTest, SnapshotActionRecordsInOrderAndLogsMissingComponents) {
  auto* walker = Actor("Walker", Vector3(1, 0, 1));
  // Made without a mover and without a Server, so both flags set for it must fail to record.
  auto* bare = Actor("Bare", Vector3(), false);
  walker->AddComponent<Server>();
  GameLogic::Behavior* run = Run(
      Seq(R"({"task": "GameLogic.SnapshotAction", "fields": {"Actor": {"var": "W"}, "Destroy": false, "isActive": true,
                 "Position": true, "Animator": true, "NavAgent": true, "Server": true}},
                 {"task": "GameLogic.SnapshotAction", "fields": {"Actor": {"var": "B"}, "NavAgent": true, "Server": true}})"),
      R"({"W": {"kind": "object"}, "B": {"kind": "object"}})", {{"W", walker}, {"B", bare}});
  world.Step(1);
  const auto& entries = run->SnapshotAgent->mSnapshotsDic();
  // An assertion, because entries[0] is read next. Bare gets no entry at all, since neither of its
  // snapshots could be made.
  ASSERT_EQ(entries.size(), 1u);
  std::vector<GameLogic::ESnapType> kinds;
  for (auto& s : entries[0].snapshots) kinds.push_back(s->ESnapType());
  // The server entry shares the kind Destroy with the active one, so only the first is kept.
  EXPECT_EQ(kinds, (std::vector<GameLogic::ESnapType>{
                       GameLogic::ESnapType::Destroy, GameLogic::ESnapType::Position,
                       GameLogic::ESnapType::Animator, GameLogic::ESnapType::NavMove}));
  // The same text is expected twice, once for each flag: the Server snapshot also reports the
  // missing NavMove.
  EXPECT_EQ(world.log().Texts(Engine::LogType::Error),
            (std::vector<std::string>{"Bare没有NavMove组件", "Bare没有NavMove组件"}));
}

}  // namespace

/*
 * Runs small behaviour trees, a sequence of one move task and a finish task, in a test world
 * stepped with chosen frame lengths. The sequence reaches the finish task only when the move
 * succeeds, so the fixture's finished count stands for a completed move and its failed count for a
 * failed run. Between steps the tests read the actor's position, rotation and animation state, the
 * tree's variables and the log. The straight kinds use actors set up without navigation; the
 * Navmesh tests go through NavMove and depend on its arrival threshold.
 */
#include "world/move_action.h"

#include <cmath>

#include "platform/engine/random.h"
#include "world/world_tasks_fixture.h"

namespace {

using Engine::Vector3;

class MoveActionTest : public WorldTasksTest {
 protected:
  // One move then a finish task; Destination and speed in the fields.
  static std::string MoveTree(const std::string& moveFields) {
    // The fields are spliced in after ActorSelf and a comma, so moveFields must hold at least one
    // JSON member and no trailing comma.
    return R"({"task": "Sequence", "children": [{"task": "GameLogic.MoveAction", "fields": {"ActorSelf": {"var": "Actor"}, )" +
           moveFields + R"(}}, {"task": "GameLogic.FinishAction"}]})";
  }
  static constexpr const char* kVars =
      R"({"Actor": {"kind": "object"}, "Speed": {"kind": "float", "value": 5}})";
};

TEST_F(MoveActionTest, DirectMoveWithMoveTimeDerivesAndWritesTheSpeed) {
  auto* actor = Actor("Driver", Vector3(0, 0, 0), false);
  // 10 units in a MoveTime of 2 s give 5 units per second, so the first step of 0.1 s covers 0.5.
  GameLogic::Behavior* run =
      Run(MoveTree(R"("Destination": [10, 0, 0], "MoveSpeed": {"var": "Speed"}, "MoveTime": 2)"), kVars,
          {{"Actor", actor}});
  world.Step(1, 0.1);
  EXPECT_FLOAT_EQ(*Variable<float>(run, "Speed"), 5.0f);
  EXPECT_NEAR(actor->transform()->position().x, 0.5f, 1e-4);
  EXPECT_EQ(actor->GetComponent<Engine::Animator>()->CurrentStateName(0), "Walk");
  // In steps of 0.5, x = 8.5 leaves a squared distance of 2.25, still outside the arrival range,
  // and x = 9 leaves 1, inside it; 21 steps in all are enough.
  world.Step(20, 0.1);
  EXPECT_EQ(finished, 1);
  // Arrival counts within a squared distance of 2, so the actor stops short of the target.
  EXPECT_GT(actor->transform()->position().x, 8.5f);
  EXPECT_EQ(actor->GetComponent<Engine::Animator>()->CurrentStateName(0), "Idle");
}

TEST_F(MoveActionTest, DirectTurnsTowardsTheWayAndDirectNoTowardsKeepsTheRotation) {
  struct Case {
    const char* kind;
    bool turns;
  };
  for (const Case& c : {Case{"Direct", true}, Case{"DirectNoTowards", false}}) {
    auto* actor = Actor(std::string("Driver") + c.kind, Vector3(0, 0, 0), false);
    Run(MoveTree(std::string(R"("Destination": [10, 0, 0], "EPathFindingType": ")") + c.kind + "\""), kVars,
        {{"Actor", actor}});
    // The turn is sampled after 0.3 s, while the actor is still on its way; the bound of 30
    // degrees leaves the exact turn rate open.
    world.Step(3, 0.1);
    float yaw = actor->transform()->eulerAngles().y;
    if (c.turns) {
      EXPECT_GT(yaw, 30.0f) << c.kind;
    } else {
      EXPECT_FLOAT_EQ(yaw, 0.0f) << c.kind;
    }
  }
}

TEST_F(MoveActionTest, LargeStepsNeverOvershoot) {
  auto* actor = Actor("Driver", Vector3(0, 0, 0), false);
  Run(MoveTree(R"("Destination": [3, 0, 0], "MoveSpeed": 1000, "EPathFindingType": "DirectNoTowards")"),
      kVars, {{"Actor", actor}});
  // 1000 units per second for 0.5 s would carry the actor 500 units, but only 3 remain. The step
  // has to be cut to the remaining way, and the task finishes in that same tick.
  world.Step(1, 0.5);
  EXPECT_FLOAT_EQ(actor->transform()->position().x, 3.0f);
  EXPECT_EQ(finished, 1);
}

TEST_F(MoveActionTest, NavmeshMoveToWhereTheActorStandsSucceedsInTheTickItBegins) {
  auto* actor = Actor("Driver", Vector3(1, 0, 1));
  // The target is 0.05 away, inside NavMove's threshold of 0.1, so the end handler runs before
  // SetDestination returns and the task can see the arrival at once.
  Run(MoveTree(R"("Destination": [1.05, 0, 1], "EPathFindingType": "Navmesh", "MoveSpeed": 3)"), kVars,
      {{"Actor", actor}});
  world.Step(1);  // the tree's component starts
  EXPECT_EQ(finished, 1);
  EXPECT_FLOAT_EQ(actor->GetComponent<GameLogic::NavMove>()->baseSpeed, 3.0f);
}

TEST_F(MoveActionTest, NavmeshMoveWalksWithTheNavMove) {
  auto* actor = Actor("Driver", Vector3(0, 0, 0));
  Run(MoveTree(R"("Destination": [6, 0, 0], "EPathFindingType": "Navmesh", "MoveSpeed": 3)"), kVars,
      {{"Actor", actor}});
  // Ten steps of 0.3 units would make 3.0; the expected 2.7 is nine of them, since one frame goes
  // to starting the tree and the move.
  world.Step(10, 0.1);
  EXPECT_EQ(finished, 0);
  EXPECT_NEAR(actor->transform()->position().x, 2.7f, 0.05f);
  // The 3.3 units left need about 11 steps. The whole run lasts 3 s, too short for NavMove's stuck
  // rule, so the actor gets there by walking.
  world.Step(20, 0.1);
  EXPECT_EQ(finished, 1);
  EXPECT_NEAR(actor->transform()->position().x, 6.0f, 0.1f);
}

TEST_F(MoveActionTest, NavmeshMoveWithoutAgentFailsTheRun) {
  auto* actor = Actor("Driver", Vector3(0, 0, 0), false);
  Run(MoveTree(R"("Destination": [6, 0, 0], "EPathFindingType": "Navmesh")"), kVars, {{"Actor", actor}});
  world.Step(2);
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "has no NavMeshAgent"));
}

TEST_F(MoveActionTest, AbsentActorFailsTheRunOnce) {
  // The variable Actor is declared but given no object, so ActorSelf resolves to nothing. Stepping
  // three times shows that the failure is not reported again on later ticks.
  Run(MoveTree(R"("Destination": [6, 0, 0])"), kVars);
  world.Step(3);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "行为节点为空"));
}

TEST_F(MoveActionTest, ActorDestroyedDuringTheMoveFailsWithTheVariableName) {
  auto* actor = Actor("Driver", Vector3(0, 0, 0), false);
  // 60 units at the default speed of 5 take 12 s, which keeps the move under way when the actor is
  // destroyed.
  Run(MoveTree(R"("Destination": [60, 0, 0])"), kVars, {{"Actor", actor}});
  world.Step(2);
  Engine::Destroy(actor);
  world.Step(2);
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "行为节点为空,ActorSelf:Actor"));
}

TEST_F(MoveActionTest, EndedRunLeavesTheNavigationHandlerHarmless) {
  auto* actor = Actor("Driver", Vector3(0, 0, 0));
  GameLogic::Behavior* run =
      Run(MoveTree(R"("Destination": [6, 0, 0], "EPathFindingType": "Navmesh")"), kVars, {{"Actor", actor}});
  world.Step(3, 0.1);
  // Cancelling ends the task but not the NavMove, whose handler still fires on arrival. That
  // handler may touch only the shared Arrival record, because the task can be gone by then.
  run->Cancel(false);
  world.Step(60, 0.1);  // the move goes on and ends after the run's tasks are gone
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(actor->GetComponent<GameLogic::NavMove>()->isMoving());
}

TEST_F(MoveActionTest, OffsetJittersOnlyTheHorizontalAxes) {
  // A fixed seed makes the jitter repeatable, which the check that x differs from 50 relies on.
  Engine::Random::InitState(7);
  auto* actor = Actor("Driver", Vector3(0, 0, 0), false);
  GameLogic::Behavior* run =
      Run(MoveTree(R"("Destination": [50, 0, 50], "OffsetR": 3, "MoveSpeed": 0, "MoveStartAnimName": "")"),
          kVars, {{"Actor", actor}});
  world.Step(1);
  // Index 1 is the move, after the sequence at 0. The cast is unchecked, so a change to the tree's
  // shape must be matched here.
  auto* task = static_cast<GameLogic::MoveAction*>(run->_behaviorTree->instance()->task(1));
  EXPECT_LE(std::abs(task->_targetPos.x - 50.0f), 3.0f);
  EXPECT_LE(std::abs(task->_targetPos.z - 50.0f), 3.0f);
  EXPECT_NE(task->_targetPos.x, 50.0f);
  EXPECT_EQ(task->_targetPos.y, 0.0f);
  EXPECT_EQ(actor->GetComponent<Engine::Animator>()->playCalls().size(), 0u);
}

TEST_F(MoveActionTest, HugeOffsetsKeepEveryPositionFinite) {
  // The largest float is about 3.4e38. A range from -R to R is 2R wide: 1.7e38 just fits, while
  // 2e38 gives 4e38 and overflows to infinity. Squared distances of this size overflow as well,
  // and infinity divided by infinity would put NaN into the position.
  for (const char* offset : {"1.7e38", "2e38", "3.4e38"}) {
    SCOPED_TRACE(offset);
    for (uint32_t seed : {1u, 7u, 99u}) {
      Engine::Random::InitState(seed);
      auto* actor = Actor("Driver", Vector3(0, 0, 0), false);
      GameLogic::Behavior* run =
          Run(MoveTree(std::string(R"("Destination": [50, 0, 50], "MoveSpeed": 1e30, "OffsetR": )") + offset),
              kVars, {{"Actor", actor}});
      world.Step(3);
      auto* task = static_cast<GameLogic::MoveAction*>(run->_behaviorTree->instance()->task(1));
      EXPECT_TRUE(std::isfinite(task->_targetPos.x) && std::isfinite(task->_targetPos.z));
      Vector3 at = actor->transform()->position();
      EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << at.ToString();
      // Each round removes its actor and steps once, so the next one starts without the previous
      // Driver.
      Engine::Destroy(actor);
      world.Step();
    }
  }
}

}  // namespace

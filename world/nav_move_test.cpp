/*
 * Drives one NavMove and its agent over a flat 100 by 100 surface and checks when the end handler
 * runs, where the object ends up and whether the agent is left on. The fixture steps the world
 * once, so a test starts with the mover awake at the origin and a speed of 2. Tests then start a
 * move, step with chosen frame lengths and count handler calls through captured counters. Many
 * durations are picked around the 3 s stuck rule, so that walking and being placed at the target
 * can be told apart.
 */
#include "world/nav_move.h"

#include <gtest/gtest.h>

#include "platform/engine/test_world.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"

namespace {

using Engine::Vector3;

class NavMoveTest : public ::testing::Test {
 protected:
  // The agent and its speed come before the NavMove, because Awake looks the agent up on the
  // object and copies its speed into baseSpeed.
  void SetUp() override {
    auto* ground = Engine::GameObject::Create("Ground");
    ground->AddComponent<Engine::NavMeshSurface>()->size = Engine::Vector2(100, 100);
    actor = Engine::GameObject::Create("Driver");
    agent = actor->AddComponent<Engine::NavMeshAgent>();
    agent->speed = 2.0f;
    mover = actor->AddComponent<GameLogic::NavMove>();
    world.Step();
  }
  Vector3 Position() const { return actor->transform()->position(); }

  Engine::TestWorld world;
  Engine::GameObject* actor = nullptr;
  Engine::NavMeshAgent* agent = nullptr;
  GameLogic::NavMove* mover = nullptr;
};

TEST_F(NavMoveTest, CreationDisablesTheAgentAndTakesItsSpeed) {
  EXPECT_FALSE(agent->enabled());
  EXPECT_FLOAT_EQ(mover->baseSpeed, 2.0f);
  EXPECT_FLOAT_EQ(mover->speedMul, 1.0f);
}

TEST_F(NavMoveTest, TargetWithinThresholdEndsBeforeSetDestinationReturns) {
  int calls = 0;
  // The squared horizontal distance is 0.0025 + 0.0025 = 0.005, within 0.1 squared = 0.01; the
  // height of 3 does not count. The arrival check makes its first pass inside SetDestination.
  mover->SetDestination(Vector3(0.05f, 3.0f, 0.05f), [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(mover->isMoving());
  EXPECT_FALSE(agent->enabled());
  world.Step(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(NavMoveTest, WalksToTheTargetAndCallsTheHandlerOnce) {
  int calls = 0;
  mover->SetDestination(Vector3(4, 0, 0), [&] { ++calls; });
  EXPECT_TRUE(agent->enabled());
  world.Step(30, 0.05);  // 1.5 s at 2 units per second
  EXPECT_EQ(calls, 0);
  // 1.5 s covered 3 of the 4 units; one more second is enough. The total of 2.5 s stays below the
  // stuck limit, so this is a real arrival.
  world.Step(20, 0.05);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(Position().x, 4.0f, 0.1f);
  EXPECT_TRUE(agent->isStopped);
  EXPECT_FALSE(agent->enabled());
  world.Step(10, 0.05);
  EXPECT_EQ(calls, 1);
}

TEST_F(NavMoveTest, ReplacedMoveNeverCallsTheFirstHandler) {
  int first = 0, second = 0;
  mover->SetDestination(Vector3(4, 0, 0), [&] { ++first; });
  world.Step(5, 0.05);
  // The second call runs EndMove first, which takes out the old handler, stops the old check and
  // clears the serial.
  mover->SetDestination(Vector3(-2, 0, 0), [&] { ++second; });
  world.Step(200, 0.05);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_NEAR(Position().x, -2.0f, 0.1f);
}

TEST_F(NavMoveTest, HandlerMayStartTheNextMove) {
  int legs = 0;
  mover->SetDestination(Vector3(1, 0, 0), [&] {
    ++legs;
    // This runs inside OnMoveEnd, which has already cleared the old move and holds the handler in
    // a local. Clearing after the call would wipe out the move started here, and a handler left in
    // the member would be overwritten while running.
    mover->SetDestination(Vector3(1, 0, 2), [&] { ++legs; });
  });
  world.Step(200, 0.05);
  EXPECT_EQ(legs, 2);
  EXPECT_NEAR(Position().z, 2.0f, 0.1f);
}

TEST_F(NavMoveTest, StuckRuleFiresOnlyAfterMoreThanThreeSeconds) {
  actor->transform()->SetPosition(Vector3(1, 1.5f, 1));
  agent->blocked = true;
  int calls = 0;
  mover->SetDestination(Vector3(10, 0, 10), [&] { ++calls; });
  // The first check sees a move from the origin of the record; from then on each frame of
  // standing still counts. Exactly 3 s of standing still is not yet stuck.
  world.Step(4, 0.75);
  EXPECT_EQ(calls, 0);
  // 0.75 is exact in binary, so four frames add up to exactly 3.0 and the strict comparison stays
  // false. The next frame makes it 3.25 and places the object.
  EXPECT_FLOAT_EQ(mover->_tolerantTimer, 3.0f);
  world.Step(1, 0.25);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(Position().x, 10.0f);
  EXPECT_FLOAT_EQ(Position().z, 10.0f);
  EXPECT_FLOAT_EQ(Position().y, 1.5f);  // keeps its own height
}

TEST_F(NavMoveTest, TimeScaleZeroNeverCountsAsStuck) {
  agent->blocked = true;
  int calls = 0;
  actor->transform()->SetPosition(Vector3(1, 0, 1));
  mover->SetDestination(Vector3(10, 0, 10), [&] { ++calls; });
  // The stuck timer adds the scaled delta time, which is now 0, so 50 s of steps add nothing.
  Engine::Time::SetTimeScale(0.0f);
  world.Step(100, 0.5);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(mover->isMoving());
  // The time scale is a static setting, so it is put back here rather than left changed for other
  // tests.
  Engine::Time::SetTimeScale(1.0f);
}

TEST_F(NavMoveTest, PausedMoverIsPlacedAtTargetByTheStuckRule) {
  int calls = 0;
  actor->transform()->SetPosition(Vector3(1, 0, 1));
  mover->SetDestination(Vector3(10, 0, 1), [&] { ++calls; });
  // Pause switches the agent off but leaves the arrival check running, so standing still goes on
  // counting; 4 s of it exceeds the limit.
  mover->Pause();
  EXPECT_FALSE(agent->enabled());
  world.Step(40, 0.1);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(Position().x, 10.0f);
}

TEST_F(NavMoveTest, ResumeLetsThePausedMoveGoOn) {
  int calls = 0;
  mover->SetDestination(Vector3(3, 0, 0), [&] { ++calls; });
  mover->Pause();
  // Half a second of pause is well below 3 s, and the timer returns to 0 once the mover walks
  // again. The 3 units then take 1.5 s.
  world.Step(5, 0.1);
  EXPECT_FLOAT_EQ(Position().x, 0.0f);
  mover->Resume();
  world.Step(30, 0.1);
  EXPECT_EQ(calls, 1);
}

TEST_F(NavMoveTest, SpeedChangesCombineBaseAndMultiplier) {
  mover->ChangeSpeed(3.0f);
  mover->ChangeSpeedMul(2.0f);
  EXPECT_FLOAT_EQ(mover->Speed(), 6.0f);
  // The multiplier of 2 outlives a change of the base speed: 3 * 2 = 6 before, 4 * 2 = 8 after.
  mover->ChangeSpeed(4.0f);
  EXPECT_FLOAT_EQ(mover->Speed(), 8.0f);
  EXPECT_FLOAT_EQ(agent->speed, 8.0f);
}

TEST_F(NavMoveTest, GotoPlacesAtOnceAndResumesTowardsTheSameTargetOneFrameLater) {
  int calls = 0;
  mover->SetDestination(Vector3(10, 0, 0), [&] { ++calls; });
  world.Step(2, 0.1);
  // The routine's first part runs within this call and moves the object with the agent off. The
  // second part, one frame later, turns the agent on and gives it the stored target again.
  mover->Goto(Vector3(5, 0, 0));
  EXPECT_FLOAT_EQ(Position().x, 5.0f);
  EXPECT_FALSE(agent->enabled());
  world.Step(1, 0.1);
  EXPECT_TRUE(agent->enabled());
  EXPECT_FALSE(agent->isStopped);
  EXPECT_FLOAT_EQ(agent->destination().x, 10.0f);
  world.Step(40, 0.1);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(Position().x, 10.0f, 0.1f);
}

TEST_F(NavMoveTest, GotoWithoutAMoveIsLoggedAndDoesNothing) {
  // Without a move the agent is still disabled from Awake, and Goto's guard returns before it
  // touches the position.
  mover->Goto(Vector3(5, 0, 0));
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "寻路已经完成，不能跳转位置"));
  EXPECT_FLOAT_EQ(Position().x, 0.0f);
}

TEST_F(NavMoveTest, GotoLaterStepDoesNothingOnceTheMoveEnded) {
  mover->SetDestination(Vector3(10, 0, 0), [] {});
  mover->Goto(Vector3(5, 0, 0));
  // The move ends between the two parts of the jump. The later part compares its serial with the
  // current one, now 0, and returns; otherwise it would turn the agent on for a finished move.
  mover->Stop();
  world.Step(3, 0.1);
  EXPECT_FALSE(agent->enabled());
  EXPECT_FLOAT_EQ(Position().x, 5.0f);
}

TEST_F(NavMoveTest, FailedSampleLogsAndEndsWithoutTeleporting) {
  int calls = 0;
  actor->transform()->SetPosition(Vector3(1, 0, 1));
  // The point lies much farther than the sample distance of 5 from the surface. The handler still
  // runs, so a caller waiting for the end is not left hanging.
  mover->SetDestination(Vector3(500, 0, 0), [&] { ++calls; });
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "采样失败:(500.00, 0.00, 0.00)"));
  EXPECT_EQ(calls, 1);
  world.Step(100, 0.1);
  EXPECT_FLOAT_EQ(Position().x, 1.0f);
  EXPECT_TRUE(std::isfinite(Position().x));
  EXPECT_FALSE(mover->isMoving());
}

TEST_F(NavMoveTest, CancelMoveDropsTheHandlerAndStopsTheCheck) {
  int calls = 0;
  agent->blocked = true;
  actor->transform()->SetPosition(Vector3(1, 0, 1));
  mover->SetDestination(Vector3(10, 0, 10), [&] { ++calls; });
  mover->Pause();
  // Without the cancel, the 10 s below would let the stuck rule place the paused object at the
  // target and call the handler.
  mover->CancelMove();
  world.Step(100, 0.1);
  EXPECT_EQ(calls, 0);
  EXPECT_FLOAT_EQ(Position().x, 1.0f);
}

TEST_F(NavMoveTest, MoverWithoutAgentLogsAndDropsTheMove) {
  auto* bare = Engine::GameObject::Create("Bare")->AddComponent<GameLogic::NavMove>();
  int calls = 0;
  // SetDestination returns before it stores the handler or takes a serial, so no move begins and
  // the handler is dropped.
  bare->SetDestination(Vector3(1, 0, 0), [&] { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "has no NavMeshAgent"));
  EXPECT_FLOAT_EQ(bare->Speed(), 0.0f);
}

TEST_F(NavMoveTest, DestroyedMoverNeverCallsItsHandler) {
  int calls = 0;
  mover->SetDestination(Vector3(10, 0, 0), [&] { ++calls; });
  // The move is still under way here. OnMoveEnd also returns at once for a component that is no
  // longer alive, before it reaches the handler.
  Engine::Destroy(actor);
  world.Step(3);
  EXPECT_EQ(calls, 0);
}

}  // namespace

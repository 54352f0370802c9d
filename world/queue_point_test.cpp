/*
 * Checks QueuePoint, and Server and NavMove with their snapshots, in a simulated world. Tests
 * build actors through the fixture, step the world so that movement takes place, and compare
 * positions, animation states and queue contents. Step(n, 0.05) advances n frames of 0.05 s, and
 * walking times follow from the fixture's speed of 4 units per second.
 */
#include "world/queue_point.h"

#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "world/nav_move.h"
#include "world/nav_snapshots.h"
#include "world/server.h"
#include "world/snapshot_agent.h"

namespace {

using Engine::Vector3;

class QueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::GameObject::Create("Ground")->AddComponent<Engine::NavMeshSurface>()->size =
        Engine::Vector2(100, 100);
    auto* pointObject = Engine::GameObject::Create("Queue");
    pointObject->transform()->SetPosition(Vector3(0, 0, 10));  // forward is +z: slots go towards -z
    point = pointObject->AddComponent<QueuePoint>();
    // Slots come to z = 10, 8 and 6, the places where tests put actors or expect them to arrive.
    point->size = 3;
    point->space = 2.0f;
  }
  Engine::GameObject* Actor(const std::string& name, Vector3 at, bool withMover = true) {
    auto* go = Engine::GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->AddComponent<Engine::Animator>()->states = {"Idle", "Walk"};
    // Without a mover the actor is one that Enqueue refuses.
    if (withMover) {
      go->AddComponent<Engine::NavMeshAgent>()->speed = 4.0f;
      go->AddComponent<GameLogic::NavMove>();
    }
    return go;
  }
  static std::string State(Engine::GameObject* go) {
    return go->GetComponent<Engine::Animator>()->CurrentStateName(0);
  }
  // A member, so it exists before SetUp creates the first object.
  Engine::TestWorld world;
  // Not an owner: it dangles once a test destroys the point's object.
  QueuePoint* point = nullptr;
};

TEST_F(QueueTest, ActorsWalkToTheirSlotsAndIdleFacingThePointsDirection) {
  auto* first = Actor("First", Vector3(5, 0, 0));
  auto* second = Actor("Second", Vector3(-5, 0, 0));
  world.Step();
  ASSERT_TRUE(point->Enqueue(first));
  ASSERT_TRUE(point->Enqueue(second));
  EXPECT_EQ(State(first), "Walk");
  // 6 s in all: First has about 11.2 units to go and Second about 9.4, each under 3 s at speed 4.
  world.Step(120, 0.05);
  EXPECT_NEAR(first->transform()->position().z, 10.0f, 0.1f);
  EXPECT_NEAR(second->transform()->position().z, 8.0f, 0.1f);
  EXPECT_EQ(State(first), "Idle");
  // Second walks in from the side, so a forward z of 1 shows that the arrival handler copied the
  // point's direction.
  EXPECT_NEAR(second->transform()->forward().z, 1.0f, 1e-4);
  EXPECT_EQ(point->Peek().Get(), first);
}

TEST_F(QueueTest, FullQueueRefusesAndKeepsItsActors) {
  point->size = 2;
  auto* a = Actor("A", Vector3(1, 0, 0));
  auto* b = Actor("B", Vector3(2, 0, 0));
  auto* c = Actor("C", Vector3(3, 0, 0));
  world.Step();
  EXPECT_TRUE(point->Enqueue(a));
  EXPECT_TRUE(point->Enqueue(b));
  // size is 2 here, so Count() >= size already holds for the third actor.
  EXPECT_FALSE(point->Enqueue(c));
  EXPECT_EQ(point->Count(), 2);
  EXPECT_EQ(point->queue[1].Get(), b);
}

TEST_F(QueueTest, DequeueWalksTheRestUpOneSlot) {
  auto* a = Actor("A", Vector3(0, 0, 10));
  auto* b = Actor("B", Vector3(0, 0, 8));
  auto* c = Actor("C", Vector3(0, 0, 6));
  world.Step();
  // They start on their slots, so what moves them later is the Dequeue alone.
  for (auto* go : {a, b, c}) ASSERT_TRUE(point->Enqueue(go));
  world.Step(10, 0.05);
  EXPECT_EQ(point->Dequeue().Get(), a);
  EXPECT_EQ(State(b), "Walk");
  world.Step(60, 0.05);
  EXPECT_NEAR(b->transform()->position().z, 10.0f, 0.1f);
  EXPECT_NEAR(c->transform()->position().z, 8.0f, 0.1f);
  EXPECT_EQ(State(c), "Idle");
  EXPECT_EQ(point->Count(), 2);
  EXPECT_EQ(point->Dequeue().Get(), b);
  EXPECT_EQ(point->Dequeue().Get(), c);
  // The queue is empty by now: both calls give an absent reference instead of failing.
  EXPECT_FALSE(point->Dequeue().IsSet());
  EXPECT_FALSE(point->Peek().IsSet());
}

TEST_F(QueueTest, ActorWithoutMoverIsLoggedAndNotQueued) {
  auto* walker = Actor("Walker", Vector3(1, 0, 0), false);
  world.Step();
  EXPECT_FALSE(point->Enqueue(walker));
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "Walker没有寻路组件"));
  // The refusal comes before the append, so nothing has to be undone.
  EXPECT_EQ(point->Count(), 0);
}

TEST_F(QueueTest, DestroyedQueuedActorIsSkippedWhenOthersMoveUp) {
  auto* a = Actor("A", Vector3(0, 0, 10));
  auto* b = Actor("B", Vector3(0, 0, 8));
  auto* c = Actor("C", Vector3(0, 0, 6));
  world.Step();
  for (auto* go : {a, b, c}) ASSERT_TRUE(point->Enqueue(go));
  // b's entry stays in the deque; the Dequeue below removes only a, and the stale entry becomes
  // the head.
  Engine::Destroy(b);
  world.Step();
  point->Dequeue();
  world.Step(60, 0.05);
  EXPECT_EQ(point->Count(), 2);
  EXPECT_FALSE(point->Peek());
  EXPECT_NEAR(c->transform()->position().z, 8.0f, 0.1f);  // slot 1: behind the stale head
}

TEST_F(QueueTest, ArrivalHandlerOfADestroyedPointDoesNothing) {
  auto* a = Actor("A", Vector3(5, 0, 0));
  world.Step();
  ASSERT_TRUE(point->Enqueue(a));
  // Destroyed while a is still walking, so the arrival handler finds no point and returns before
  // it plays Idle.
  Engine::Destroy(point->gameObject());
  world.Step(120, 0.05);
  EXPECT_EQ(State(a), "Walk");
}

TEST_F(QueueTest, ServerWalksHomeDroppingTheMoveUnderWay) {
  auto* cook = Actor("Cook", Vector3(2, 0, 2));
  // The facing at the time Server is added is the one expected back at the end; the rotation is
  // reset further down so that the two can be told apart.
  cook->transform()->SetRotation(Engine::Quaternion::Euler(0, 90, 0));
  auto* server = cook->AddComponent<Server>();
  world.Step();
  int elsewhere = 0;
  cook->GetComponent<GameLogic::NavMove>()->SetDestination(Vector3(10, 0, 10), [&] { ++elsewhere; });
  // 1 s covers about 4 of the 11.3 units, so the first move is still under way.
  world.Step(20, 0.05);
  cook->transform()->SetRotation(Engine::Quaternion::identity);
  server->Move();
  EXPECT_EQ(State(cook), "Walk");
  world.Step(120, 0.05);
  EXPECT_EQ(elsewhere, 0);
  EXPECT_NEAR(cook->transform()->position().x, 2.0f, 0.1f);
  EXPECT_NEAR(cook->transform()->eulerAngles().y, 90.0f, 1e-3);
  EXPECT_EQ(State(cook), "Idle");
}

TEST_F(QueueTest, ServerWithoutMoverLogs) {
  auto* cook = Actor("Cook", Vector3(2, 0, 2), false);
  cook->AddComponent<Server>()->Move();
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "has no NavMove"));
}

TEST_F(QueueTest, SnapshotsPauseTheMoverAndWalkTheServerBack) {
  auto* cook = Actor("Cook", Vector3(2, 0, 2));
  cook->AddComponent<Server>();
  auto* mover = cook->GetComponent<GameLogic::NavMove>();
  world.Step();
  int handler = 0;
  mover->SetDestination(Vector3(20, 0, 20), [&] { ++handler; });
  // After 0.5 s the cook is about 2 units out, which gives the revert a way back to walk.
  world.Step(10, 0.05);
  GameLogic::SnapshotAgent log;
  log.TakeSnapshot(cook, std::make_shared<GameLogic::ServerSnapshot>(cook));
  log.TakeSnapshot(cook, std::make_shared<GameLogic::NavMoveSnapshot>(mover));
  log.RevertSnapshot();
  // The mover's entry plays first (not of kind Destroy) and ends the move quietly; then the
  // server walks home on a fresh move.
  world.Step(200, 0.05);
  EXPECT_EQ(handler, 0);
  EXPECT_NEAR(cook->transform()->position().x, 2.0f, 0.1f);
  EXPECT_EQ(State(cook), "Idle");
}

TEST_F(QueueTest, RevertedMoverNeverReachesItsTargetLater) {
  auto* walker = Actor("Walker", Vector3(2, 0, 2));
  auto* mover = walker->GetComponent<GameLogic::NavMove>();
  world.Step();
  int handler = 0;
  mover->SetDestination(Vector3(20, 0, 20), [&] { ++handler; });
  // No step lies between the order to walk and the revert, so the walker must still be at x = 2
  // after 10 s; the 25.5 units would have taken about 6.4 s.
  GameLogic::NavMoveSnapshot snapshot(mover);
  snapshot.Revert();
  world.Step(200, 0.05);  // far beyond the stuck time
  EXPECT_EQ(handler, 0);
  EXPECT_NEAR(walker->transform()->position().x, 2.0f, 1e-4);
}

TEST_F(QueueTest, ServerSnapshotOfAnObjectWithoutServerPlaysBackAsNothing) {
  auto* walker = Actor("Walker", Vector3(2, 0, 2));
  GameLogic::ServerSnapshot snapshot(walker);
  snapshot.Revert();
  EXPECT_EQ(snapshot.ESnapType(), GameLogic::ESnapType::Destroy);
  // A missing server is a normal case for the snapshot: not even an error line appears.
  EXPECT_EQ(world.log().Lines().size(), 0u);
}

}  // namespace

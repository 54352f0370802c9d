/*
 * Checks surface sampling and agent movement against a small world built anew for each test. The
 * fixture supplies one surface at height 1; the agent tests add a walker at the origin and advance
 * the world clock, so that movement runs through Update as it does in play, not through direct
 * calls to the agent's Step.
 */
#include "platform/nav/nav_mesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/register_nav.h"

namespace {

using Engine::Vector3;

class NavTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration comes before the first component is added, so both navigation types are known
    // to this world's registry.
    Engine::RegisterPlatformNav(world.registry());
    auto* ground = Engine::GameObject::Create("Ground");
    ground->transform()->SetPosition(Vector3(0, 1, 0));
    surface = ground->AddComponent<Engine::NavMeshSurface>();
    surface->size = Engine::Vector2(10, 20);  // x in [-5, 5], z in [-10, 10]
  }
  Engine::TestWorld world;
  Engine::NavMeshSurface* surface = nullptr;
};

TEST_F(NavTest, SampleFindsNearestPointWithinDistance) {
  struct Case {
    Vector3 source;
    float maxDistance;
    bool hit;
    Vector3 expected;
  };
  // The fourth source lies 7 from the edge at x = 5, beyond the limit of 5; the third lies only 2
  // away.
  const Case cases[] = {
      {{2, 1, 3}, 5, true, {2, 1, 3}},  // on the surface
      {{2, 4, 3}, 5, true, {2, 1, 3}},  // above it
      {{7, 1, 0}, 5, true, {5, 1, 0}},  // beside it: clamped to the edge
      {{12, 1, 0}, 5, false, {}},       // too far
      {{0, 1, 0}, 0, true, {0, 1, 0}},  // distance 0 still finds the point itself
  };
  for (const Case& c : cases) {
    Engine::NavMeshHit hit;
    bool found = Engine::NavMesh::SamplePosition(c.source, hit, c.maxDistance, Engine::NavMesh::AllAreas);
    EXPECT_EQ(found, c.hit) << c.source.x;
    EXPECT_EQ(hit.hit, c.hit);
    if (c.hit) {
      EXPECT_FLOAT_EQ(hit.position.x, c.expected.x);
      EXPECT_FLOAT_EQ(hit.position.y, c.expected.y);
      EXPECT_FLOAT_EQ(hit.position.z, c.expected.z);
    } else {
      // On a miss the position itself must be unusable, for callers that judge the result by its
      // size and not by the flag.
      EXPECT_TRUE(std::isinf(hit.position.x));
      EXPECT_GT(std::abs(hit.position.x), 10000000.0f);
    }
  }
}

TEST_F(NavTest, AreaMaskAndDisabledSurfacesAreSkipped) {
  Engine::NavMeshHit hit;
  surface->area = 3;
  // Area 3 answers to bit 3 alone, so the mask with only bit 2 set passes over it.
  EXPECT_FALSE(Engine::NavMesh::SamplePosition({0, 1, 0}, hit, 5, 1 << 2));
  EXPECT_TRUE(Engine::NavMesh::SamplePosition({0, 1, 0}, hit, 5, 1 << 3));
  surface->SetEnabled(false);
  EXPECT_FALSE(Engine::NavMesh::SamplePosition({0, 1, 0}, hit, 5, Engine::NavMesh::AllAreas));
  // Disabling takes the surface off the list itself; it is not merely filtered out during
  // sampling.
  EXPECT_TRUE(Engine::NavMesh::surfaces().empty());
}

TEST_F(NavTest, NonFiniteSourceMisses) {
  Engine::NavMeshHit hit;
  EXPECT_FALSE(Engine::NavMesh::SamplePosition({NAN, 0, 0}, hit, 5, Engine::NavMesh::AllAreas));
}

TEST_F(NavTest, AgentWalksStraightAtSpeedAndStopsAtDestination) {
  auto* go = Engine::GameObject::Create("Walker");
  auto* agent = go->AddComponent<Engine::NavMeshAgent>();
  agent->speed = 2.0f;
  world.Step();  // Start runs
  ASSERT_TRUE(agent->SetDestination({3, 0, 4}));
  world.Step(1, 1.0);
  // The destination is 5 away (3-4-5 triangle), so 2 units of travel give 2/5 of each axis: 1.2
  // and 1.6.
  EXPECT_NEAR(go->transform()->position().x, 1.2f, 1e-5);
  EXPECT_NEAR(go->transform()->position().z, 1.6f, 1e-5);
  EXPECT_NEAR(agent->velocity().magnitude(), 2.0f, 1e-5);
  // Ten seconds would allow 20 units with about 3 left, which exercises the clamp at the
  // destination.
  world.Step(1, 10.0);
  EXPECT_FLOAT_EQ(go->transform()->position().x, 3.0f);
  EXPECT_FLOAT_EQ(go->transform()->position().z, 4.0f);
}

TEST_F(NavTest, StoppedBlockedOrDisabledAgentStandsStill) {
  auto* go = Engine::GameObject::Create("Walker");
  auto* agent = go->AddComponent<Engine::NavMeshAgent>();
  world.Step();
  agent->SetDestination({10, 0, 0});
  agent->isStopped = true;
  world.Step(1, 1.0);
  agent->isStopped = false;
  agent->blocked = true;
  world.Step(1, 1.0);
  // One check covers both steps, the stopped one and the blocked one, as either would have moved
  // x.
  EXPECT_EQ(go->transform()->position().x, 0.0f);
  EXPECT_EQ(agent->velocity().magnitude(), 0.0f);
  agent->blocked = false;
  agent->SetEnabled(false);
  world.Step(1, 1.0);
  EXPECT_EQ(go->transform()->position().x, 0.0f);
  EXPECT_FALSE(agent->SetDestination({1, 0, 0}));
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "SetDestination"));
  agent->SetEnabled(true);
  world.Step(1, 1.0);
  // The path to x = 10 survived the disabled spell, and the refused target at x = 1 did not
  // replace it: one second at the default speed reaches 3.5, not 1.
  EXPECT_NEAR(go->transform()->position().x, 3.5f, 1e-5);
}

TEST_F(NavTest, NonFiniteDestinationIsRefused) {
  auto* agent = Engine::GameObject::Create("Walker")->AddComponent<Engine::NavMeshAgent>();
  EXPECT_FALSE(agent->SetDestination({INFINITY, 0, 0}));
  // The refusal comes before any path state is written.
  EXPECT_FALSE(agent->hasPath());
}

}  // namespace

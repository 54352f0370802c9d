#include "platform/physics/physics.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/engine/test_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/register_physics.h"
#include "platform/physics/rigidbody_2d.h"

namespace Engine {
namespace {

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() { RegisterPlatformPhysics(world.registry()); }

  template <class C>
  C* Make(const char* name, Vector3 position, int layer = 0) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(position);
    g->SetLayer(layer);
    return g->AddComponent<C>();
  }

  TestWorld world;
};

TEST_F(PhysicsTest, CircleOverlapFollowsShapesMaskAndCreationOrder) {
  auto* far = Make<CircleCollider2D>("far", {5, 0, 0});
  auto* box = Make<BoxCollider2D>("box", {1.2f, 0, 0});
  auto* near = Make<CircleCollider2D>("near", {0.5f, 0, 0});
  auto* other = Make<CircleCollider2D>("otherLayer", {0, 0, 0}, 8);

  auto hits = Physics2D::OverlapCircleAll({0, 0}, 1.0f);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0], box);  // box edge at 0.7, inside the radius
  EXPECT_EQ(hits[1], near);
  EXPECT_EQ(hits[2], other);

  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 1.0f, 1 << 8), std::vector<Collider2D*>{other});
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 1.0f, 0).empty());
  (void)far;
}

TEST_F(PhysicsTest, NonAllocFormsStopAtTheBufferLength) {
  for (int i = 0; i < 4; ++i) Make<CircleCollider2D>("c", {0.1f * i, 0, 0});
  std::array<Collider2D*, 2> two{};
  EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({0, 0}, 1.0f, two), 2);
  EXPECT_EQ(Physics2D::OverlapPointNonAlloc({0, 0}, two), 2);
  EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({0, 0}, 1.0f, std::span<Collider2D*>()), 0);

  for (int i = 0; i < 3; ++i) Make<SphereCollider>("s", {0, 0, 0.2f * i});
  std::array<Collider*, 2> spheres{};
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 0.1f, spheres), 2);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f).size(), 3u);
}

TEST_F(PhysicsTest, InactiveAndDisabledCollidersAreNotFound) {
  auto* a = Make<SphereCollider>("a", {0, 0, 0});
  auto* b = Make<BoxCollider>("b", {0, 0, 0.9f});
  auto* c = Make<SphereCollider>("c", {0, 0, 0});
  a->gameObject()->SetActive(false);
  c->SetEnabled(false);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.5f), std::vector<Collider*>{b});
}

TEST_F(PhysicsTest, ShapesScaleWithTheTransform) {
  auto* circle = Make<CircleCollider2D>("c", {0, 0, 0});
  circle->transform()->SetLocalScale({3, 1, 1});
  EXPECT_TRUE(circle->OverlapPoint({1.4f, 0}));
  EXPECT_FALSE(circle->OverlapPoint({1.6f, 0}));
  auto* box = Make<BoxCollider2D>("b", {10, 0, 0});
  box->offset = {1, 0};
  EXPECT_TRUE(box->OverlapPoint({11.4f, 0.4f}));
  EXPECT_FALSE(box->OverlapPoint({10.4f, 0}));
}

TEST_F(PhysicsTest, RigidbodyRecordsForcesInOrder) {
  auto* body = Make<Rigidbody2D>("body", {1, 2, 3});
  body->AddForce({1, 0});
  body->AddForce({0, 2}, ForceMode2D::Impulse);
  ASSERT_EQ(body->forces().size(), 2u);
  EXPECT_EQ(body->forces()[1].force, Vector2(0, 2));
  EXPECT_EQ(body->forces()[1].mode, ForceMode2D::Impulse);
  EXPECT_EQ(body->position(), Vector2(1, 2));
}

}  // namespace
}  // namespace Engine

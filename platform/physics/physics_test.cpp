/*
 * Checks the overlap and ray queries of Physics and Physics2D, collider shapes and bounds, and the
 * force record of a 2D body. The fixture fills the registry of its own world; a test then builds
 * objects, changes their scale, layer or state, and calls static queries that find the colliders
 * without being handed them. Lists and ties are expected in creation order, so the order in which
 * a test makes its objects matters. The expected numbers rest on default shapes: radius 0.5 and
 * box side 1.
 */
#include "platform/physics/physics.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "platform/engine/test_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/register_physics.h"
#include "platform/physics/rigidbody_2d.h"

namespace Engine {
namespace {

// gtest builds a new fixture object for each test, so no collider made by one test is meant to
// show up in the next.
class PhysicsTest : public ::testing::Test {
 protected:
  // Members are built before the constructor body runs, so the world already exists when its
  // registry is filled.
  PhysicsTest() { RegisterPlatformPhysics(world.registry()); }

  // Position and layer are set before the component is added, so the collider starts out in its
  // final place. The returned pointer is what tests compare query results with.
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
  // Its near edge is at 4.5, well outside the query. Being created first, it would turn up as
  // hits[0] if the shape test let it through.
  auto* far = Make<CircleCollider2D>("far", {5, 0, 0});
  auto* box = Make<BoxCollider2D>("box", {1.2f, 0, 0});
  auto* near = Make<CircleCollider2D>("near", {0.5f, 0, 0});
  auto* other = Make<CircleCollider2D>("otherLayer", {0, 0, 0}, 8);

  auto hits = Physics2D::OverlapCircleAll({0, 0}, 1.0f);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0], box);  // box edge at 0.7, inside the radius
  EXPECT_EQ(hits[1], near);
  EXPECT_EQ(hits[2], other);

  // A mask has one bit per layer: 1 << 8 keeps the collider on layer 8 and drops those on layer 0.
  // A mask of 0 matches nothing.
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 1.0f, 1 << 8), std::vector<Collider2D*>{other});
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 1.0f, 0).empty());
  (void)far;
}

TEST_F(PhysicsTest, NonAllocFormsStopAtTheBufferLength) {
  // Centres lie at x 0, 0.1, 0.2 and 0.3 with radius 0.5, so all four contain the origin and the
  // buffer length is what limits the count to 2.
  for (int i = 0; i < 4; ++i) Make<CircleCollider2D>("c", {0.1f * i, 0, 0});
  std::array<Collider2D*, 2> two{};
  EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({0, 0}, 1.0f, two), 2);
  EXPECT_EQ(Physics2D::OverlapPointNonAlloc({0, 0}, two), 2);
  // An empty buffer gives a count of 0, even though four circles match.
  EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({0, 0}, 1.0f, std::span<Collider2D*>()), 0);

  // The farthest sphere, at z 0.4, still covers the origin. The form that returns a list therefore
  // gives 3 where the buffer form stops at 2.
  for (int i = 0; i < 3; ++i) Make<SphereCollider>("s", {0, 0, 0.2f * i});
  std::array<Collider*, 2> spheres{};
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 0.1f, spheres), 2);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.1f).size(), 3u);
}

TEST_F(PhysicsTest, InactiveAndDisabledCollidersAreNotFound) {
  auto* a = Make<SphereCollider>("a", {0, 0, 0});
  // The box's near face is at 0.9 - 0.5 = 0.4, inside the query radius of 0.5. The two spheres sit
  // right at the query centre, so only their state can keep them out.
  auto* b = Make<BoxCollider>("b", {0, 0, 0.9f});
  auto* c = Make<SphereCollider>("c", {0, 0, 0});
  a->gameObject()->SetActive(false);
  c->SetEnabled(false);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.5f), std::vector<Collider*>{b});
}

TEST_F(PhysicsTest, ShapesScaleWithTheTransform) {
  auto* circle = Make<CircleCollider2D>("c", {0, 0, 0});
  // The radius of 0.5 grows with the x scale of 3 to 1.5, which puts 1.4 inside and 1.6 outside.
  circle->transform()->SetLocalScale({3, 1, 1});
  EXPECT_TRUE(circle->OverlapPoint({1.4f, 0}));
  EXPECT_FALSE(circle->OverlapPoint({1.6f, 0}));
  auto* box = Make<BoxCollider2D>("b", {10, 0, 0});
  // The offset moves the centre to x 11, so the box spans 10.5 to 11.5. The point at 10.4 would be
  // inside if the offset were ignored.
  box->offset = {1, 0};
  EXPECT_TRUE(box->OverlapPoint({11.4f, 0.4f}));
  EXPECT_FALSE(box->OverlapPoint({10.4f, 0}));
}

TEST_F(PhysicsTest, RaycastHitsTheNearestShapeAlongTheRay) {
  // Along +x: a unit sphere at 5 (entry 4), a unit box at 3 (entry 2.5), a sphere on layer 8 at
  // 1.5 (entry 1), a disabled sphere at 1 and an inactive box at 0.8; the origin sits at -1.
  auto* sphere = Make<SphereCollider>("sphere", {5, 0, 0});
  sphere->radius = 1.0f;
  auto* box = Make<BoxCollider>("box", {3, 0, 0});
  auto* layered = Make<SphereCollider>("layered", {1.5f, 0, 0}, 8);
  Make<SphereCollider>("disabled", {1, 0, 0})->SetEnabled(false);
  Make<BoxCollider>("inactive", {0.8f, 0, 0})->gameObject()->SetActive(false);
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();

  // A null expected means a miss; distance is then not compared.
  struct Case {
    const char* what;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    int layerMask;
    Collider* expected;
    float distance;
  };
  // Distances count from the ray's origin, not from x 0: from -1, the box face at 2.5 is 3.5 away.
  // An origin inside a shape hits at distance 0 whichever way the ray points. The diagonal ray
  // starts sqrt(50), about 7.07, from the sphere's centre and meets its surface one radius
  // earlier, at about 6.07. The negative maxDistance case starts inside the box, so even a hit at
  // distance 0 must be refused.
  const Case cases[] = {
      {"nearest of all", {-1, 0, 0}, {1, 0, 0}, inf, Physics::AllLayers, layered, 2.0f},
      {"mask leaves layer 8 out", {-1, 0, 0}, {1, 0, 0}, inf, ~(1 << 8), box, 3.5f},
      {"direction length does not matter", {-1, 0, 0}, {7, 0, 0}, inf, ~(1 << 8), box, 3.5f},
      {"exactly at maxDistance", {-1, 0, 0}, {1, 0, 0}, 3.5f, ~(1 << 8), box, 3.5f},
      {"short of the first shape", {-1, 0, 0}, {1, 0, 0}, 3.4f, ~(1 << 8), nullptr, 0},
      {"origin inside the box", {3.2f, 0, 0}, {1, 0, 0}, inf, ~(1 << 8), box, 0},
      {"origin inside, heading away", {3.2f, 0, 0}, {-1, 0, 0}, inf, ~(1 << 8), box, 0},
      {"behind the origin", {10, 0, 0}, {1, 0, 0}, inf, Physics::AllLayers, nullptr, 0},
      {"passes beside", {-1, 2, 0}, {1, 0, 0}, inf, Physics::AllLayers, nullptr, 0},
      {"diagonal into the sphere", {5, -5, -5}, {0, 1, 1}, inf, ~(1 << 8), sphere, std::sqrt(50.0f) - 1.0f},
      {"zero direction", {-1, 0, 0}, {0, 0, 0}, inf, Physics::AllLayers, nullptr, 0},
      {"NaN direction", {-1, 0, 0}, {nan, 0, 0}, inf, Physics::AllLayers, nullptr, 0},
      {"NaN maxDistance", {-1, 0, 0}, {1, 0, 0}, nan, Physics::AllLayers, nullptr, 0},
      {"negative maxDistance", {3.2f, 0, 0}, {1, 0, 0}, -1.0f, Physics::AllLayers, nullptr, 0},
      {"no layers", {-1, 0, 0}, {1, 0, 0}, inf, 0, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    hit.collider = sphere;  // must be reset on a miss
    bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.layerMask);
    EXPECT_EQ(found, c.expected != nullptr);
    // The overload without a hit record must agree with the one that fills it.
    EXPECT_EQ(Physics::Raycast(c.origin, c.direction, c.maxDistance, c.layerMask), found);
    EXPECT_EQ(hit.collider, c.expected);
    if (!found) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    // The direction is normalized here as well, so {7, 0, 0} expects the same point as {1, 0, 0}.
    Vector3 point = c.origin + c.direction.normalized() * c.distance;
    EXPECT_NEAR(hit.point.x, point.x, 1e-4f);
    EXPECT_NEAR(hit.point.y, point.y, 1e-4f);
    EXPECT_NEAR(hit.point.z, point.z, 1e-4f);
  }
}

TEST_F(PhysicsTest, RaycastDefaultsSkipTheIgnoreRaycastLayerAndTiesGoToTheFirstCreated) {
  // Sits on layer 2 with its surface at 1.5, nearer than the others, so the default mask alone
  // decides whether it wins.
  auto* ignored = Make<SphereCollider>("ignored", {2, 0, 0}, 2);
  auto* first = Make<SphereCollider>("first", {4, 0, 0});
  // Same place and size as the one before it, so both are entered at 3.5 and creation order breaks
  // the tie.
  auto* twin = Make<SphereCollider>("twin", {4, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider, first);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 10.0f, Physics::AllLayers));
  EXPECT_EQ(hit.collider, ignored);
  (void)twin;
}

TEST_F(PhysicsTest, Raycast2DFollowsShapesScaleAndMask) {
  auto* circle = Make<CircleCollider2D>("circle", {4, 0, 0});  // radius 0.5, scaled to 1
  circle->transform()->SetLocalScale({2, 2, 1});
  auto* box = Make<BoxCollider2D>("box", {0, 3, 0});
  box->offset = {0, 1};  // spans y 3.5 to 4.5
  auto* layered = Make<CircleCollider2D>("layered", {2, 0, 0}, 8);
  // Its face at 0.5 would be the nearest along +x if inactive objects were tested.
  Make<BoxCollider2D>("inactive", {1, 0, 0})->gameObject()->SetActive(false);
  const float inf = std::numeric_limits<float>::infinity();

  struct Case {
    const char* what;
    Vector2 origin;
    Vector2 direction;
    float distance;
    int layerMask;
    Collider2D* expected;
    float along;
  };
  // The scaled circle is entered at 4 - 1 = 3, so a limit of 2.9 misses it. The direction {0, 2}
  // still gives 3.5, a distance in world units. The point {4.5, 0.2} is about 0.54 from the
  // circle's centre, inside its radius of 1. A direction as short as 1e-7 counts as no direction.
  const Case cases[] = {
      {"nearest along +x", {0, 0}, {1, 0}, inf, Physics2D::AllLayers, layered, 1.5f},
      {"default mask keeps layer 8", {0, 0}, {1, 0}, inf, Physics2D::DefaultRaycastLayers, layered, 1.5f},
      {"mask leaves layer 8 out", {0, 0}, {1, 0}, inf, ~(1 << 8), circle, 3.0f},
      {"scaled circle beyond the distance", {0, 0}, {1, 0}, 2.9f, ~(1 << 8), nullptr, 0},
      {"box offset along +y", {0, 0}, {0, 2}, inf, Physics2D::AllLayers, box, 3.5f},
      {"origin inside the circle", {4.5f, 0.2f}, {0, -1}, inf, Physics2D::AllLayers, circle, 0},
      {"zero direction", {0, 0}, {0, 0}, inf, Physics2D::AllLayers, nullptr, 0},
      {"tiny direction", {0, 0}, {1e-7f, 0}, inf, Physics2D::AllLayers, nullptr, 0},
      {"miss", {0, 0}, {-1, -1}, inf, Physics2D::AllLayers, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.layerMask);
    EXPECT_EQ(hit.collider, c.expected);
    // The hit's conversion to bool must agree with whether it carries a collider.
    EXPECT_EQ(static_cast<bool>(hit), c.expected != nullptr);
    if (!hit) continue;
    EXPECT_NEAR(hit.distance, c.along, 1e-4f);
    Vector2 point = c.origin + c.direction.normalized() * c.along;
    EXPECT_NEAR(hit.point.x, point.x, 1e-4f);
    EXPECT_NEAR(hit.point.y, point.y, 1e-4f);
  }
}

TEST_F(PhysicsTest, RigidbodyRecordsForcesInOrder) {
  auto* body = Make<Rigidbody2D>("body", {1, 2, 3});
  body->AddForce({1, 0});
  body->AddForce({0, 2}, ForceMode2D::Impulse);
  ASSERT_EQ(body->forces().size(), 2u);
  EXPECT_EQ(body->forces()[1].force, Vector2(0, 2));
  EXPECT_EQ(body->forces()[1].mode, ForceMode2D::Impulse);
  // The z of 3 is dropped.
  EXPECT_EQ(body->position(), Vector2(1, 2));
}

TEST_F(PhysicsTest, RaycastNonAllocGivesEveryHitInCreationOrderUpToTheBuffer) {
  // Created far first: the buffer keeps creation order, not distance.
  auto* far = Make<BoxCollider>("far", {0, 0, 20});
  auto* near = Make<SphereCollider>("near", {0, 0, 5});
  Make<BoxCollider>("beside", {10, 0, 10});
  auto* masked = Make<BoxCollider>("masked", {0, 0, 8}, 8);
  auto* off = Make<BoxCollider>("off", {0, 0, 9});
  off->SetEnabled(false);
  auto* gone = Make<BoxCollider>("gone", {0, 0, 10});
  // Destroyed at once, with no frame run in between, so the query below must already miss it.
  DestroyImmediate(gone->gameObject());

  // The direction has length 2, yet the distances below are in world units: 20 - 0.5 = 19.5 for
  // the far box and 5 - 0.5 = 4.5 for the sphere.
  Ray ray({0, 0, 0}, {0, 0, 2});
  std::array<RaycastHit, 10> hits{};
  int count = Physics::RaycastNonAlloc(ray, hits);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(hits[0].collider, far);
  EXPECT_FLOAT_EQ(hits[0].distance, 19.5f);
  EXPECT_EQ(hits[0].point, Vector3(0, 0, 19.5f));
  EXPECT_EQ(hits[1].collider, near);
  EXPECT_FLOAT_EQ(hits[1].distance, 4.5f);
  EXPECT_EQ(hits[2].collider, masked);

  // The limit of 10 drops the box at 19.5 and the mask drops layer 8, which leaves the sphere.
  EXPECT_EQ(Physics::RaycastNonAlloc(ray, hits, 10.0f, ~(1 << 8)), 1) << "distance and mask";
  EXPECT_EQ(hits[0].collider, near);
  std::array<RaycastHit, 2> two{};
  // A full buffer keeps the first created, not the nearest: the masked box at 7.5 is left out
  // while the far one at 19.5 stays.
  EXPECT_EQ(Physics::RaycastNonAlloc(ray, two), 2);
  EXPECT_EQ(two[1].collider, near);
  EXPECT_EQ(Physics::RaycastNonAlloc(ray, std::span<RaycastHit>()), 0);
  EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 0}, hits), 0) << "zero direction";
}

TEST_F(PhysicsTest, ColliderBoundsFollowPositionAndScale) {
  auto* box = Make<BoxCollider>("box", {1, 2, 3});
  box->center = {1, 0, 0};
  box->size = {2, 4, 6};
  // The scale applies to the centre offset too: x is 1 + 1 * 2 = 3. The size becomes 2 * 2, 4 * 1
  // and 6 * 1; the negative z scale must not give a negative size.
  box->transform()->SetLocalScale({2, 1, -1});
  Bounds b = box->bounds();
  EXPECT_EQ(b.center, Vector3(3, 2, 3));
  EXPECT_EQ(b.size(), Vector3(4, 4, 6));

  auto* ball = Make<SphereCollider>("ball", {0, 0, 0});
  ball->radius = 1.5f;
  // A sphere stays a sphere under uneven scale: the largest factor, 2, makes the radius 3 and the
  // bounds 6 along each axis.
  ball->transform()->SetLocalScale({1, 2, 1});
  EXPECT_EQ(ball->bounds().size(), Vector3(6, 6, 6));
}

}  // namespace
}  // namespace Engine

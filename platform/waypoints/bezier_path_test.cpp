/*
 * Checks which density a segment gets and what points the sampled path holds. The fixture
 * registers the waypoint types, and its helper builds a point with both handles, so a test only
 * places points, calls Rebuild and reads the result.
 */
#include "platform/waypoints/bezier_path.h"

#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/engine/test_world.h"
#include "platform/waypoints/register_waypoints.h"

namespace Engine {
namespace {

class BezierPathTest : public ::testing::Test {
 protected:
  BezierPathTest() { RegisterPlatformWaypoints(tw.registry()); }

  // All three positions are local: the point's to the path object, the handles' to the point, so a
  // zero handle lies on its point.
  Transform* Point(Transform* parent, const Vector3& at, const Vector3& left, const Vector3& right) {
    GameObject* g = GameObject::Create("P");
    g->transform()->SetParent(parent, false);
    g->transform()->SetLocalPosition(at);
    GameObject* l = GameObject::Create("Left");
    l->transform()->SetParent(g->transform(), false);
    l->transform()->SetLocalPosition(left);
    GameObject* r = GameObject::Create("Right");
    r->transform()->SetParent(g->transform(), false);
    r->transform()->SetLocalPosition(right);
    return g->transform();
  }

  TestWorld tw;
};

TEST_F(BezierPathTest, SegmentDensitiesCountOnlyWithTheFlag) {
  auto* path = GameObject::Create("Path")->AddComponent<BezierPath>();
  path->defaultDensity = 4;
  path->segmentDensities = {2, 7};
  EXPECT_EQ(path->DensityOf(0), 4.0f);
  path->useSegmentDensities = true;
  EXPECT_EQ(path->DensityOf(0), 2.0f);
  EXPECT_EQ(path->DensityOf(1), 7.0f);
  EXPECT_EQ(path->DensityOf(2), 4.0f);  // past the list
}

TEST_F(BezierPathTest, RebuildTakesTheChildrenAndSamplesTheCurves) {
  GameObject* g = GameObject::Create("Path");
  auto* path = g->AddComponent<BezierPath>();
  Point(g->transform(), {0, 0, 0}, {}, {0, 0, 0});
  Point(g->transform(), {4, 0, 0}, {0, 0, 0}, {});
  Point(g->transform(), {4, 0, 8}, {0, 0, -4}, {});
  path->Rebuild();
  ASSERT_EQ(path->waypoints.size(), 3u);
  // Three points make two segments, so the 9 is never used.
  path->segmentDensities = {2, 0.4f, 9};
  path->useSegmentDensities = true;
  std::vector<Vector3> points = path->GetPathPoints();
  // Two steps, then one (densities below one still take a step), then the last point.
  ASSERT_EQ(points.size(), 4u);
  // At t = 0.5 the x values 0, 0, 4, 4 give 0.375 * 4 + 0.125 * 4 = 2.
  EXPECT_FLOAT_EQ(points[1].x, 2.0f);  // handles at the points: a straight segment
  EXPECT_FLOAT_EQ(points[2].x, 4.0f);
  EXPECT_FLOAT_EQ(points[3].z, 8.0f);

  // A point that is gone is skipped.
  DestroyImmediate(g->transform()->GetChild(1)->gameObject());
  // The two points left form one segment, which takes the first density: two samples and the end
  // point.
  EXPECT_EQ(path->GetPathPoints().size(), 3u);
}

}  // namespace
}  // namespace Engine

/*
 * Checks the rectangle helpers together with their box counterparts, mostly by comparing against
 * small results worked out by hand. The edge draws are tested twice: once with scripted values, to
 * pin the exact point for a given draw, and once with the engine's seeded generator, to see that
 * all four edges are reached. Scripted draws go through OrvoRandom's shared source, which the
 * fixture clears after each test.
 */
#include "core/rect_extension.h"

#include <gtest/gtest.h>

#include "core/bounds_extension.h"
#include "core/orvo_random.h"
#include "core/random_test_support.h"
#include "platform/engine/errors.h"
#include "platform/engine/random.h"

namespace {

using Engine::Bounds;
using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;

// The draws member dies with the fixture while OrvoRandom's source outlives it. TearDown runs
// before the members are destroyed, so clearing the source there keeps the next test from drawing
// through a dangling pointer.
class RectExtensionTest : public ::testing::Test {
 protected:
  void TearDown() override { OrvoRandom::SetSource(nullptr); }
  ScriptedDraws draws;
};

TEST_F(RectExtensionTest, RectangleCornersRunCounterClockwiseFromMin) {
  // Rect takes x, y, width and height, so the max corner is (1 + 3, 2 + 4) = (4, 6).
  auto v = RectExtension::GetVertices(Rect(1, 2, 3, 4));
  EXPECT_EQ(v[0], Vector2(1, 2));
  EXPECT_EQ(v[1], Vector2(4, 2));
  EXPECT_EQ(v[2], Vector2(4, 6));
  EXPECT_EQ(v[3], Vector2(1, 6));
}

TEST_F(RectExtensionTest, ContainsNeedsBothCornersInsideTheHalfOpenRectangle) {
  Rect r(0, 0, 10, 10);
  EXPECT_FALSE(RectExtension::Contains(r, r));  // r's max lies on its own excluded edges
  EXPECT_TRUE(RectExtension::Contains(r, Rect(1, 1, 2, 2)));
  // The min corner lies on the included edges and the max corner, 9.5, stays below the excluded
  // 10.
  EXPECT_TRUE(RectExtension::Contains(r, Rect(0, 0, 9.5f, 9.5f)));
  // Boxes have closed faces, so a box holds itself.
  Bounds b({0, 0, 0}, {2, 2, 2});
  EXPECT_TRUE(BoundsExtension::Contains(b, b));
  // Moving the box by 0.5 makes it span -0.5 to 1.5 in x, past the face at 1.
  EXPECT_FALSE(BoundsExtension::Contains(b, Bounds({0.5f, 0, 0}, {2, 2, 2})));
}

TEST_F(RectExtensionTest, IntersectsHoldsForExactlyOneCornerInside) {
  Rect source(0, 0, 10, 10);
  struct Case {
    Rect target;
    bool want;
    const char* what;
  };
  // Only the min and max corners are tested. The covering target runs from (-5, -5) to (15, 15),
  // so both corners are outside and the result is false, just as for the one apart. The target at
  // (8, 8) has its min inside and its max, (13, 13), outside.
  const Case cases[] = {
      {Rect(2, 2, 3, 3), false, "wholly inside"},
      {Rect(-5, -5, 20, 20), false, "covering on both sides"},
      {Rect(8, 8, 5, 5), true, "over the upper-right corner"},
      {Rect(-2, -2, 5, 5), true, "over the lower-left corner"},
      {Rect(20, 20, 1, 1), false, "apart"},
  };
  for (const Case& c : cases) EXPECT_EQ(RectExtension::Intersects(source, c.target), c.want) << c.what;
}

TEST_F(RectExtensionTest, PositionFormsUseTheLowerLeftCorner) {
  EXPECT_EQ(RectExtension::NewCenter(Rect(0, 0, 4, 2), {10, 10}), Rect(10, 10, 4, 2));
  // The box centre (5, 5) becomes the rectangle's x and y as it stands; the box's own min corner
  // would be (4, 4).
  EXPECT_EQ(BoundsExtension::ToRect(Bounds({5, 5, 0}, {2, 2, 2})), Rect(5, 5, 2, 2));
  Bounds box = RectExtension::ToBounds(Rect(0, 0, 4, 2));
  EXPECT_EQ(box.center, Vector3(2, 1, 0));
  EXPECT_EQ(box.size(), Vector3(4, 2, 0));
  EXPECT_EQ(RectExtension::NewWH(Rect(1, 2, 3, 4), 5, 6), Rect(1, 2, 5, 6));
  Bounds moved = BoundsExtension::NewXZ(Bounds({1, 2, 3}, {4, 4, 4}), 7, 9);
  EXPECT_EQ(moved.center, Vector3(7, 2, 9));
  EXPECT_EQ(moved.size(), Vector3(4, 4, 4));
  Bounds resized = BoundsExtension::NewHD(Bounds({1, 2, 3}, {4, 4, 4}), 6, 8);
  EXPECT_EQ(resized.center, Vector3(1, 2, 3));
  EXPECT_EQ(resized.size(), Vector3(4, 6, 8));
}

TEST_F(RectExtensionTest, ScaledKeepsTheCentre) {
  // The centre (2, 1) stays: width 8 puts x at 2 - 4 = -2 and height 4 puts y at 1 - 2 = -1.
  EXPECT_EQ(RectExtension::GetScaled(Rect(0, 0, 4, 2), 2.0f), Rect(-2, -1, 8, 4));
  EXPECT_EQ(RectExtension::GetScaled(Rect(0, 0, 4, 2), Vector2(2, 1)), Rect(-2, 0, 8, 2));
  Bounds b({1, 1, 1}, {2, 2, 2});
  Bounds scaled = BoundsExtension::GetScaled(b, 2.0f);
  EXPECT_EQ(scaled.center, Vector3(1, 1, 1));
  EXPECT_EQ(scaled.size(), Vector3(4, 4, 4));
  // The vector form forwards to the per-axis form.
  Bounds perAxis = BoundsExtension::GetScaled(b, Vector3(1, 2, 3));
  EXPECT_EQ(perAxis.center, Vector3(1, 1, 1));
  EXPECT_EQ(perAxis.size(), Vector3(2, 4, 6));
}

TEST_F(RectExtensionTest, ZoomedMovesEachCornerOutwards) {
  EXPECT_EQ(RectExtension::GetZoomed(Rect(0, 0, 4, 2), 1.0f), Rect(-1, -1, 6, 4));
  // The corners pass each other: min becomes (3, 3) and max (1, -1), and the negative size is
  // kept.
  Rect shrunk = RectExtension::GetZoomed(Rect(0, 0, 4, 2), -3.0f);
  EXPECT_EQ(shrunk, Rect(3, 3, -2, -4));
  // Only min.x moves by 1 and max.y by 2, so the corners are (-1, 0) and (4, 4).
  Rect uneven = RectExtension::GetZoomed(Rect(0, 0, 4, 2), Vector2(1, 0), Vector2(0, 2));
  EXPECT_EQ(uneven, Rect(-1, 0, 5, 4));
  Bounds zoomed =
      BoundsExtension::GetZoomed(Bounds({0, 0, 0}, {2, 2, 2}), Vector3(1, 0, 0), Vector3(0, 0, 2));
  EXPECT_EQ(zoomed.min(), Vector3(-2, -1, -1));
  EXPECT_EQ(zoomed.max(), Vector3(1, 1, 3));
}

TEST_F(RectExtensionTest, MergedHoldsBoth) {
  // The point pulls max.x to 3 and min.y to -2 while the old max.y of 1 stays, hence height 1 -
  // (-2) = 3.
  EXPECT_EQ(RectExtension::GetMerged(Rect(0, 0, 1, 1), Vector2(3, -2)), Rect(0, -2, 3, 3));
  EXPECT_EQ(RectExtension::GetMerged(Rect(0, 0, 1, 1), Rect(2, 2, 1, 1)), Rect(0, 0, 3, 3));
  Bounds merged = BoundsExtension::GetMerged(Bounds({0, 0, 0}, {2, 2, 2}), Vector3(3, 0, -4));
  EXPECT_EQ(merged.min(), Vector3(-1, -1, -4));
  EXPECT_EQ(merged.max(), Vector3(3, 1, 1));
}

TEST_F(RectExtensionTest, EdgeDrawWalksTheBorderAsTheRollPutsIt) {
  OrvoRandom::SetSource(&draws);
  Rect r(10, 20, 4, 2);  // perimeter 12: bottom [0, 4), right [4, 6), top [6, 10), left [10, 12)
  struct Case {
    float d;
    Vector2 want;
  };
  const Case cases[] = {
      {0, {10, 20}},        // lower-left corner, start of the bottom
      {3, {13, 20}},        // bottom, rightwards
      {4.5f, {14, 21.5f}},  // right, downwards from the upper-right corner
      {7, {13, 22}},        // top, leftwards from the upper-right corner
      {11, {10, 21}},       // left, upwards from the lower-left corner
      {12, {10, 22}},       // exactly the perimeter: the top of the left edge
  };
  for (const Case& c : cases) {
    // Assigning replaces the whole queue, so nothing carries over between cases. One value is
    // enough because an edge point takes a single draw; a second would fail the test in
    // ScriptedDraws.
    draws.floats = {c.d};
    EXPECT_EQ(RectExtension::RandomPositionOnEdge(r), c.want) << c.d;
  }
}

TEST_F(RectExtensionTest, SeededEdgeDrawsStayOnTheBorderAndReachEveryEdge) {
  // No scripted source is set here, so the draws come from the engine's generator, and the fixed
  // seed makes the 400 points the same on every run.
  Engine::Random::InitState(1234);
  Rect r(-3, 5, 6, 2);
  int perEdge[4] = {0, 0, 0, 0};
  for (int i = 0; i < 400; ++i) {
    Vector2 p = RectExtension::RandomPositionOnEdge(r);
    // Exact equality works because the fixed coordinate of an edge point is copied from min or max
    // without arithmetic.
    bool onBottom = p.y == r.yMin() && p.x >= r.xMin() && p.x <= r.xMax();
    bool onTop = p.y == r.yMax() && p.x >= r.xMin() && p.x <= r.xMax();
    bool onLeft = p.x == r.xMin() && p.y >= r.yMin() && p.y <= r.yMax();
    bool onRight = p.x == r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
    ASSERT_TRUE(onBottom || onTop || onLeft || onRight) << p.x << ", " << p.y;
    // A point on a corner counts for two edges, so the four counts may add up to more than 400.
    perEdge[0] += onBottom;
    perEdge[1] += onRight;
    perEdge[2] += onTop;
    perEdge[3] += onLeft;
  }
  // The perimeter is 16 and the short edges are 2 long, so each of those expects about 400 * 2 /
  // 16 = 50 points.
  for (int count : perEdge) EXPECT_GT(count, 0);
  // The same seed replays the same points.
  Engine::Random::InitState(1234);
  Vector2 first = RectExtension::RandomPositionOnEdge(r);
  // Without seeding again the generator would have moved on and given another point.
  Engine::Random::InitState(1234);
  EXPECT_EQ(RectExtension::RandomPositionOnEdge(r), first);
}

TEST_F(RectExtensionTest, ZeroPerimeterEdgeDrawRaisesUnexpectedResult) {
  try {
    RectExtension::RandomPositionOnEdge(Rect(3, 3, 0, 0));
    // Reached only if nothing was thrown; without it a missing error would pass unnoticed.
    FAIL() << "no error";
  } catch (const Engine::InvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "unexpected result");
  }
}

}  // namespace

/*
 * Checks Bounds and BoundsInt with small boxes whose corners can be worked out by hand. The two
 * types differ at the upper face: Bounds includes it, BoundsInt does not. Several tests change one
 * box step by step, so later expectations depend on the earlier calls.
 */
#include "platform/math/bounds.h"

#include <gtest/gtest.h>

#include "platform/math/bounds_int.h"

namespace Engine {
namespace {

TEST(BoundsTest, SizeIsTwiceTheExtents) {
  Bounds b({1.0f, 2.0f, 3.0f}, {2.0f, 4.0f, 6.0f});
  EXPECT_EQ(b.extents, Vector3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(b.size(), Vector3(2.0f, 4.0f, 6.0f));
  EXPECT_EQ(b.min(), Vector3(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(b.max(), Vector3(2.0f, 4.0f, 6.0f));
  // On x the corners -1 and 3 give extent (3 + 1) / 2 = 2 and centre -1 + 2 = 1.
  b.SetMinMax({-1.0f, -1.0f, -1.0f}, {3.0f, 1.0f, 1.0f});
  EXPECT_EQ(b.center, Vector3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(b.extents, Vector3(2.0f, 1.0f, 1.0f));
  // SetSize keeps the centre (1, 0, 0), so the box now runs from (0, -1, -1) to (2, 1, 1). SetMin
  // then moves the low corner only, and the maximum stays (2, 1, 1).
  b.SetSize({2.0f, 2.0f, 2.0f});
  EXPECT_EQ(b.extents, Vector3::one);
  b.SetMin({-3.0f, -1.0f, -1.0f});
  EXPECT_EQ(b.max(), Vector3(2.0f, 1.0f, 1.0f));
  EXPECT_EQ(Bounds(Vector3::zero, Vector3::one).ToString(),
            "Center: (0.00, 0.00, 0.00), Extents: (0.50, 0.50, 0.50)");
}

TEST(BoundsTest, ContainsIsClosed) {
  Bounds b(Vector3::zero, {2.0f, 2.0f, 2.0f});
  struct Case {
    Vector3 point;
    bool inside;
  };
  // Corners and edges at exactly 1 or -1 are inside; 1.001 on a single axis is enough to be
  // outside.
  const Case cases[] = {
      {{0.0f, 0.0f, 0.0f}, true},  {{1.0f, 1.0f, 1.0f}, true},    {{-1.0f, -1.0f, -1.0f}, true},
      {{1.0f, 0.0f, -1.0f}, true}, {{1.001f, 0.0f, 0.0f}, false}, {{0.0f, -1.001f, 0.0f}, false},
      {{0.0f, 0.0f, 2.0f}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(b.Contains(c.point), c.inside) << c.point.ToString(3);
}

TEST(BoundsTest, EncapsulateGrowsToHoldPointsAndBoxes) {
  // A box of zero size still holds its centre, so the origin remains part of the result after the
  // first point is added.
  Bounds b(Vector3::zero, Vector3::zero);
  b.Encapsulate(Vector3(2.0f, -1.0f, 0.0f));
  EXPECT_EQ(b.min(), Vector3(0.0f, -1.0f, 0.0f));
  EXPECT_EQ(b.max(), Vector3(2.0f, 0.0f, 0.0f));
  b.Encapsulate(Vector3(1.0f, -0.5f, 0.0f));  // already inside: unchanged
  EXPECT_EQ(b.min(), Vector3(0.0f, -1.0f, 0.0f));
  EXPECT_EQ(b.max(), Vector3(2.0f, 0.0f, 0.0f));
  // The added box runs from (-1, -1, 4) to (1, 1, 6). Joined with (0, -1, 0) to (2, 0, 0), it
  // gives (-1, -1, 0) to (2, 1, 6).
  b.Encapsulate(Bounds({0.0f, 0.0f, 5.0f}, {2.0f, 2.0f, 2.0f}));
  EXPECT_EQ(b.min(), Vector3(-1.0f, -1.0f, 0.0f));
  EXPECT_EQ(b.max(), Vector3(2.0f, 1.0f, 6.0f));
  EXPECT_TRUE(b.Contains({2.0f, 1.0f, 6.0f}));

  Bounds expanded(Vector3::zero, {2.0f, 2.0f, 2.0f});
  // The amount is added to the full size, not to each side: 2 + 2 = 4, and then x alone goes to 6.
  expanded.Expand(2.0f);
  EXPECT_EQ(expanded.size(), Vector3(4.0f, 4.0f, 4.0f));
  expanded.Expand(Vector3(2.0f, 0.0f, 0.0f));
  EXPECT_EQ(expanded.size(), Vector3(6.0f, 4.0f, 4.0f));
}

TEST(BoundsTest, IntersectsClosestPointAndDistance) {
  Bounds b(Vector3::zero, {2.0f, 2.0f, 2.0f});
  // This box spans x from 1 to 2 while b ends at 1, so they share only the plane x = 1.
  EXPECT_TRUE(b.Intersects(Bounds({1.5f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f})));
  EXPECT_TRUE(b.Intersects(Bounds({2.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f})));  // touching faces
  // The other box starts at x = 2.1, beyond b's face at 1.
  EXPECT_FALSE(b.Intersects(Bounds({3.1f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f})));
  // Each axis is clamped on its own: 5 becomes 1, 0.5 stays, -3 becomes -1.
  EXPECT_EQ(b.ClosestPoint({5.0f, 0.5f, -3.0f}), Vector3(1.0f, 0.5f, -1.0f));
  EXPECT_EQ(b.ClosestPoint({0.5f, 0.5f, 0.5f}), Vector3(0.5f, 0.5f, 0.5f));
  // The nearest point is (1, 0, 1), so the offset is (3, 0, 4).
  EXPECT_FLOAT_EQ(b.SqrDistance({4.0f, 0.0f, 5.0f}), 9.0f + 16.0f);
  EXPECT_EQ(b.SqrDistance({0.5f, 0.0f, 0.0f}), 0.0f);
}

TEST(BoundsTest, BoundsIntCornersAndHalfOpenContains) {
  BoundsInt b({1, 2, 3}, {2, 2, 2});
  EXPECT_EQ(b.min(), Vector3Int(1, 2, 3));
  EXPECT_EQ(b.max(), Vector3Int(3, 4, 5));
  EXPECT_EQ(b.center(), Vector3(2.0f, 3.0f, 4.0f));
  EXPECT_TRUE(b.Contains({1, 2, 3}));
  EXPECT_TRUE(b.Contains({2, 3, 4}));
  // x = 3 equals the maximum, which is excluded; in the next check z = 5 does the same.
  EXPECT_FALSE(b.Contains({3, 3, 4}));
  EXPECT_FALSE(b.Contains({2, 3, 5}));
  // The same box as b, described from its far corner with a negative size.
  BoundsInt negative({3, 4, 5}, {-2, -2, -2});
  EXPECT_EQ(negative.min(), Vector3Int(1, 2, 3));
  EXPECT_EQ(negative.max(), Vector3Int(3, 4, 5));
  BoundsInt set;
  set.SetMinMax({0, 0, 0}, {4, 5, 6});
  EXPECT_EQ(set, BoundsInt(0, 0, 0, 4, 5, 6));
  EXPECT_EQ(set.ToString(), "Position: (0, 0, 0), Size: (4, 5, 6)");
}

}  // namespace
}  // namespace Engine

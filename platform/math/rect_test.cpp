/*
 * Checks the float and int rectangles: which edges belong to them, what negative sizes do, and how
 * setters move edges. A float rectangle of negative size contains no point unless allowInverse is
 * passed, whereas the int one orders its edges inside xMin() and xMax(). The setter test changes
 * one rectangle step by step, so its later expectations depend on the earlier calls.
 */
#include "platform/math/rect.h"

#include <gtest/gtest.h>

#include "platform/math/rect_int.h"

namespace Engine {
namespace {

TEST(RectTest, ContainsIsHalfOpen) {
  Rect r(0.0f, 0.0f, 10.0f, 5.0f);
  struct Case {
    Vector2 point;
    bool inside;
  };
  const Case cases[] = {
      {{0.0f, 0.0f}, true},     {{10.0f, 0.0f}, false},   {{0.0f, 5.0f}, false},    {{10.0f, 5.0f}, false},
      {{9.999f, 4.999f}, true}, {{-0.001f, 2.0f}, false}, {{5.0f, -0.001f}, false}, {{5.0f, 2.5f}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.ToString(3);
    EXPECT_EQ(r.Contains(Vector3(c.point.x, c.point.y, 99.0f)), c.inside) << c.point.ToString(3);
  }
}

TEST(RectTest, ContainsWithInverseAllowsNegativeSizes) {
  Rect inverted(10.0f, 5.0f, -10.0f, -5.0f);
  EXPECT_FALSE(inverted.Contains(Vector2(5.0f, 2.0f)));
  EXPECT_TRUE(inverted.Contains(Vector3(5.0f, 2.0f, 0.0f), true));
  // Mirrored, the maximum edges are the ones that belong to it.
  EXPECT_TRUE(inverted.Contains(Vector3(10.0f, 5.0f, 0.0f), true));
  // xMax() is 10 - 10 = 0, the open edge, so the origin is left out.
  EXPECT_FALSE(inverted.Contains(Vector3(0.0f, 0.0f, 0.0f), true));
}

TEST(RectTest, OverlapsNeedsSharedInterior) {
  Rect r(0.0f, 0.0f, 10.0f, 10.0f);
  EXPECT_TRUE(r.Overlaps(Rect(5.0f, 5.0f, 10.0f, 10.0f)));
  EXPECT_TRUE(r.Overlaps(Rect(2.0f, 2.0f, 1.0f, 1.0f)));
  EXPECT_FALSE(r.Overlaps(Rect(10.0f, 0.0f, 5.0f, 5.0f)));
  EXPECT_FALSE(r.Overlaps(Rect(0.0f, -5.0f, 5.0f, 5.0f)));
  Rect inverted(15.0f, 15.0f, -10.0f, -10.0f);
  // Unordered, xMin() is 15, which is not below 10, so the plain test fails. Reordered, the
  // rectangle spans 5 to 15 on both axes and overlaps.
  EXPECT_FALSE(r.Overlaps(inverted));
  EXPECT_TRUE(r.Overlaps(inverted, true));
}

TEST(RectTest, CornersCentreAndSetters) {
  Rect r = Rect::MinMaxRect(1.0f, 2.0f, 5.0f, 8.0f);
  EXPECT_EQ(r, Rect(1.0f, 2.0f, 4.0f, 6.0f));
  EXPECT_EQ(r.min(), Vector2(1.0f, 2.0f));
  EXPECT_EQ(r.max(), Vector2(5.0f, 8.0f));
  EXPECT_EQ(r.center(), Vector2(3.0f, 5.0f));
  EXPECT_EQ(r.position(), Vector2(1.0f, 2.0f));
  EXPECT_EQ(r.size(), Vector2(4.0f, 6.0f));

  r.SetXMin(0.0f);  // keeps xMax
  EXPECT_EQ(r.xMax(), 5.0f);
  EXPECT_EQ(r.width, 5.0f);
  r.SetYMax(10.0f);  // keeps yMin
  EXPECT_EQ(r.yMin(), 2.0f);
  EXPECT_EQ(r.height, 8.0f);
  r.SetCenter({0.0f, 0.0f});
  // The size is 5 by 8 by now, so the corner lies at -2.5, -4.
  EXPECT_EQ(r, Rect(-2.5f, -4.0f, 5.0f, 8.0f));
  EXPECT_EQ(Rect({1.0f, 2.0f}, {3.0f, 4.0f}), Rect(1.0f, 2.0f, 3.0f, 4.0f));
  EXPECT_EQ(Rect(0.0f, 0.5f, 1.0f, 2.25f).ToString(), "(x:0.00, y:0.50, width:1.00, height:2.25)");
}

TEST(RectTest, RectIntContainsIsHalfOpenAndHandlesNegativeSizes) {
  RectInt r(0, 0, 3, 2);
  EXPECT_TRUE(r.Contains({0, 0}));
  EXPECT_TRUE(r.Contains({2, 1}));
  EXPECT_FALSE(r.Contains({3, 1}));
  EXPECT_FALSE(r.Contains({2, 2}));
  EXPECT_FALSE(r.Contains({-1, 0}));
  RectInt negative(3, 2, -3, -2);
  EXPECT_EQ(negative.min(), Vector2Int(0, 0));
  EXPECT_EQ(negative.max(), Vector2Int(3, 2));
  // Unlike the float inverse test, the int rectangle keeps its minimum edges when the size is
  // negative.
  EXPECT_TRUE(negative.Contains({0, 0}));
  EXPECT_FALSE(negative.Contains({3, 2}));
  EXPECT_TRUE(r.Overlaps(RectInt(2, 1, 5, 5)));
  EXPECT_FALSE(r.Overlaps(RectInt(3, 0, 5, 5)));
  EXPECT_EQ(r.center(), Vector2(1.5f, 1.0f));
  RectInt set;
  set.SetMinMax({1, 1}, {4, 6});
  EXPECT_EQ(set, RectInt(1, 1, 3, 5));
  EXPECT_EQ(set.ToString(), "(x:1, y:1, width:3, height:5)");
}

}  // namespace
}  // namespace Engine

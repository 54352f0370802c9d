/*
 * Checks box corners, perimeters and random points, along with the matching rectangle helpers. The
 * random tests install a scripted source and load it with exact draws, so that each expected point
 * proves both the order of the draws and where each one goes.
 */
#include "core/bounds_extension.h"

#include <gtest/gtest.h>

#include "core/orvo_random.h"
#include "core/random_test_support.h"
#include "core/rect_extension.h"
#include "platform/engine/random.h"

namespace {

using Engine::Bounds;
using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;

class BoundsExtensionTest : public ::testing::Test {
 protected:
  // The source is shared static state, and draws dies with the fixture; without this reset the
  // next test would draw from a dead object.
  void TearDown() override { OrvoRandom::SetSource(nullptr); }
  ScriptedDraws draws;
};

TEST_F(BoundsExtensionTest, BoxCornersListTheMinZFaceFirst) {
  auto v = BoundsExtension::GetVertices(Bounds({0, 0, 0}, {2, 4, 6}));
  // Size (2, 4, 6) around the origin has half sizes 1, 2 and 3.
  const Vector3 want[8] = {{-1, -2, -3}, {1, -2, -3}, {1, 2, -3}, {-1, 2, -3},
                           {-1, -2, 3},  {1, -2, 3},  {1, 2, 3},  {-1, 2, 3}};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(v[i], want[i]) << i;
}

TEST_F(BoundsExtensionTest, PerimetersSumTheEdges) {
  EXPECT_EQ(RectExtension::GetPerimeter(Rect(0, 0, 4, 2)), 12.0f);
  EXPECT_EQ(BoundsExtension::GetPerimeter(Bounds({0, 0, 0}, {1, 1, 1})), 12.0f);
}

TEST_F(BoundsExtensionTest, InsideDrawsTakeXThenYThenZ) {
  OrvoRandom::SetSource(&draws);
  draws.floats = {1, 2};
  EXPECT_EQ(RectExtension::RandomPosition(Rect(0, 0, 5, 5)), Vector2(1, 2));
  draws.floats = {1, 2, 3};
  EXPECT_EQ(BoundsExtension::RandomPosition(Bounds({0, 0, 0}, {10, 10, 10})), Vector3(1, 2, 3));
}

TEST_F(BoundsExtensionTest, FaceDrawPutsOneCoordinateOnItsFace) {
  OrvoRandom::SetSource(&draws);
  Bounds b({0, 0, 0}, {2, 4, 6});  // min (-1, -2, -3), max (1, 2, 3)
  const Vector3 want[6] = {{1, 0.5f, 0.25f},  {0.1f, 2, 0.25f},  {0.1f, 0.5f, 3},
                           {-1, 0.5f, 0.25f}, {0.1f, -2, 0.25f}, {0.1f, 0.5f, -3}};
  for (int face = 0; face < 6; ++face) {
    // The three coordinates are loaded anew for every face; face 0 then replaces x = 0.1 with
    // max.x = 1.
    draws.floats = {0.1f, 0.5f, 0.25f};
    draws.ints = {face};
    EXPECT_EQ(BoundsExtension::RandomPositionOnEdge(b), want[face]) << face;
  }
}

}  // namespace

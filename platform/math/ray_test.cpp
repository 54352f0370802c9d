/*
 * Checks that a ray normalises its direction, so GetPoint takes true distances: 2.5 along z from 3
 * gives 5.5.
 */
#include "platform/math/ray.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(RayTest, DirectionIsNormalisedAndPointsLieAlongIt) {
  Ray ray({1, 2, 3}, {0, 0, 4});
  EXPECT_EQ(ray.direction, Vector3(0, 0, 1));
  EXPECT_EQ(ray.GetPoint(2.5f), Vector3(1, 2, 5.5f));
  EXPECT_EQ(Ray({0, 0, 0}, {0, 0, 0}).direction, Vector3(0, 0, 0));
  EXPECT_EQ(ray.ToString(), "Origin: (1.00, 2.00, 3.00), Dir: (0.00, 0.00, 1.00)");
}

}  // namespace
}  // namespace Engine

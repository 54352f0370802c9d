/*
 * Checks the 3D float vector together with its 2D, 4D and int relatives, so that shared rules such
 * as thresholds, rounding and index checks stay alike across them. Tables of cases cover
 * normalising and angles, where tiny or parallel input is delicate; the other tests use small
 * hand-computed values. Each test builds its own data, so they can run in any order.
 */
#include "platform/math/vector3.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/errors.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3_int.h"
#include "platform/math/vector4.h"

namespace Engine {
namespace {

// Compares per component with a chosen tolerance, since the vectors' own == has a fixed one. A
// failure prints six decimals, because the default two would hide such small differences.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << actual.ToString(6);
  EXPECT_NEAR(actual.y, expected.y, tolerance) << actual.ToString(6);
  EXPECT_NEAR(actual.z, expected.z, tolerance) << actual.ToString(6);
}

TEST(Vector3Test, TinyVectorsNormaliseToZero) {
  struct Case {
    Vector3 v;
    Vector3 normalized;
  };
  // The rows straddle kEpsilon: a length of exactly 1e-5 still gives zero because the test is a
  // strict greater-than, while 2e-5 gives a full unit vector.
  const Case cases[] = {
      {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},  {{1e-6f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
      {{1e-5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}, {{2e-5f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
      {{3.0f, 0.0f, 4.0f}, {0.6f, 0.0f, 0.8f}},  {{0.0f, -5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    ExpectNear(c.v.normalized(), c.normalized);
    // The in-place form changes its object, so it works on a copy of the const case and must agree
    // with normalized().
    Vector3 v = c.v;
    v.Normalize();
    ExpectNear(v, c.normalized);
  }
  // The 2D and 4D forms share the threshold.
  EXPECT_EQ(Vector2(1e-6f, 0.0f).normalized().x, 0.0f);
  EXPECT_FLOAT_EQ(Vector2(2e-5f, 0.0f).normalized().x, 1.0f);
  EXPECT_EQ(Vector4(0.0f, 1e-6f, 0.0f, 0.0f).normalized().y, 0.0f);
}

TEST(Vector3Test, AngleOfParallelOppositeAndZeroVectors) {
  struct Case {
    Vector3 from;
    Vector3 to;
    float angle;
  };
  // Covers parallel, identical, opposite, perpendicular and zero-length pairs. The lengths differ
  // on purpose, as the angle must not depend on them.
  const Case cases[] = {
      {{1.0f, 1.0f, 1.0f}, {2.0f, 2.0f, 2.0f}, 0.0f},      {{0.3f, 0.7f, 0.1f}, {0.3f, 0.7f, 0.1f}, 0.0f},
      {{1.0f, 2.0f, 3.0f}, {-2.0f, -4.0f, -6.0f}, 180.0f}, {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 5.0f}, 90.0f},
      {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.0f},      {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.0f},
      {{1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, 45.0f},
  };
  for (const Case& c : cases) {
    float angle = Vector3::Angle(c.from, c.to);
    // acos returns NaN for a cosine just outside -1 to 1, which rounding could cause for parallel
    // vectors without the clamp in Angle().
    EXPECT_FALSE(std::isnan(angle));
    // The tolerance is wide because acos is steep near 1: a cosine one float step below 1, about
    // 6e-8 off, already reads as roughly 0.02 degrees.
    EXPECT_NEAR(angle, c.angle, 0.02f) << c.from.ToString() << " " << c.to.ToString();
  }
  EXPECT_NEAR(Vector2::Angle({1.0f, 1.0f}, {3.0f, 3.0f}), 0.0f, 0.02f);
  EXPECT_NEAR(Vector2::Angle({1.0f, 0.0f}, {-1.0f, 0.0f}), 180.0f, 1e-4f);
  EXPECT_EQ(Vector2::Angle({0.0f, 0.0f}, {1.0f, 0.0f}), 0.0f);
}

TEST(Vector3Test, SignedAngleTakesTheSignOfTheAxisSide) {
  // Cross(forward, right) is up, so its dot with the axis is positive; turning to left instead
  // flips the cross product and the sign.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0f, 1e-4f);
  // Opposite vectors have a zero cross product, which counts as positive.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::back, Vector3::up), 180.0f, 1e-4f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::down), -90.0f, 1e-4f);
}

TEST(Vector3Test, EqualityIsApproximateOnTheSquaredDifference) {
  Vector3 a(1.0f, 2.0f, 3.0f);
  // The difference is about 1e-6, squared 1e-12, which is below the limit of 1e-10. The next line
  // differs by 1e-4, squared 1e-8, and so is unequal.
  EXPECT_TRUE(a == Vector3(1.000001f, 2.0f, 3.0f));
  EXPECT_FALSE(a == Vector3(1.0001f, 2.0f, 3.0f));
  EXPECT_TRUE(a != Vector3(1.0f, 2.0f, 3.001f));
  EXPECT_TRUE(Vector2(1.0f, 2.0f) == Vector2(1.000001f, 2.000001f));
  EXPECT_FALSE(Vector2(1.0f, 2.0f) == Vector2(1.0f, 2.0001f));
  // Int vectors compare exactly, so a difference of one in a single component is enough.
  EXPECT_TRUE(Vector3Int(1, 2, 3) == Vector3Int(1, 2, 3));
  EXPECT_FALSE(Vector3Int(1, 2, 3) == Vector3Int(1, 2, 4));
}

TEST(Vector3Test, ConstantsFollowTheLeftHandedYUpWorld) {
  // Pins the operand order: (0, 1, 0) x (0, 0, 1) is (1, 0, 0), and swapping the operands negates
  // it. EXPECT_EQ uses the vectors' approximate ==.
  EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
  EXPECT_EQ(Vector3::Cross(Vector3::forward, Vector3::up), Vector3::left);
  EXPECT_EQ(Vector3::forward, Vector3(0.0f, 0.0f, 1.0f));
  EXPECT_EQ(Vector3::back, -Vector3::forward);
  EXPECT_EQ(Vector3::down, -Vector3::up);
  EXPECT_EQ(Vector3::one, Vector3(1.0f, 1.0f, 1.0f));
}

TEST(Vector3Test, InterpolationAndStepping) {
  Vector3 a(0.0f, 0.0f, 0.0f);
  Vector3 b(10.0f, -10.0f, 20.0f);
  ExpectNear(Vector3::Lerp(a, b, 0.5f), {5.0f, -5.0f, 10.0f});
  // Lerp clamps t to 0..1, so 2 stops at b and -1 at a; the unclamped form runs on to twice b.
  ExpectNear(Vector3::Lerp(a, b, 2.0f), b);
  ExpectNear(Vector3::Lerp(a, b, -1.0f), a);
  ExpectNear(Vector3::LerpUnclamped(a, b, 2.0f), {20.0f, -20.0f, 40.0f});
  // The target is 10 away, so a step of 3 lands at 3. In the next case it is only 1 away, and the
  // result is the target itself, not 3.
  ExpectNear(Vector3::MoveTowards(a, {10.0f, 0.0f, 0.0f}, 3.0f), {3.0f, 0.0f, 0.0f});
  ExpectNear(Vector3::MoveTowards(a, {1.0f, 0.0f, 0.0f}, 3.0f), {1.0f, 0.0f, 0.0f});
  EXPECT_EQ(Vector2::Lerp({0.0f, 0.0f}, {4.0f, 8.0f}, 5.0f), Vector2(4.0f, 8.0f));
  EXPECT_EQ(Vector2::LerpUnclamped({0.0f, 0.0f}, {4.0f, 8.0f}, -1.0f), Vector2(-4.0f, -8.0f));
  // Widened to 3D with z 0 so that ExpectNear can be used.
  ExpectNear(Vector3(Vector2::MoveTowards({0.0f, 0.0f}, {0.0f, 10.0f}, 4.0f)), {0.0f, 4.0f, 0.0f});

  // Must live outside the loop: SmoothDamp reads the velocity left by the previous step and writes
  // the new one.
  Vector3 velocity;
  Vector3 position;
  // 600 steps of 1/60 s make 10 s, or 50 times the smooth time of 0.2, ample for settling within
  // 1e-3. The infinite maximum speed switches the limit off.
  for (int i = 0; i < 600; ++i) {
    position = Vector3::SmoothDamp(position, b, velocity, 0.2f, Mathf::Infinity, 1.0f / 60.0f);
  }
  ExpectNear(position, b, 1e-3f);
}

TEST(Vector3Test, ProjectionsReflectionAndClamping) {
  Vector3 v(3.0f, 4.0f, 5.0f);
  // The normal need not be a unit vector: the dot is 8, the squared length 4, and (0, 2, 0) times
  // 2 gives (0, 4, 0).
  ExpectNear(Vector3::Project(v, {0.0f, 2.0f, 0.0f}), {0.0f, 4.0f, 0.0f});
  // A zero normal takes the fallback, here zero; for the plane version below it is the input
  // vector.
  ExpectNear(Vector3::Project(v, Vector3::zero), Vector3::zero);
  ExpectNear(Vector3::ProjectOnPlane(v, Vector3::up), {3.0f, 0.0f, 5.0f});
  ExpectNear(Vector3::ProjectOnPlane(v, Vector3::zero), v);
  ExpectNear(Vector3::Reflect({1.0f, -1.0f, 0.0f}, Vector3::up), {1.0f, 1.0f, 0.0f});
  ExpectNear(Vector3::ClampMagnitude({0.0f, 0.0f, 10.0f}, 2.0f), {0.0f, 0.0f, 2.0f});
  ExpectNear(Vector3::ClampMagnitude({0.0f, 0.0f, 1.0f}, 2.0f), {0.0f, 0.0f, 1.0f});
  ExpectNear(Vector3::Scale(v, {2.0f, 0.0f, -1.0f}), {6.0f, 0.0f, -5.0f});
  ExpectNear(Vector3::Min(v, {1.0f, 9.0f, 5.0f}), {1.0f, 4.0f, 5.0f});
  ExpectNear(Vector3::Max(v, {1.0f, 9.0f, 5.0f}), {3.0f, 9.0f, 5.0f});
  // The difference is (0, -3, -4), a 3-4-5 triangle.
  EXPECT_FLOAT_EQ(Vector3::Distance({1.0f, 1.0f, 1.0f}, {1.0f, 4.0f, 5.0f}), 5.0f);
  EXPECT_FLOAT_EQ(v.sqrMagnitude(), 50.0f);
  EXPECT_FLOAT_EQ(Vector2::Reflect({1.0f, -1.0f}, Vector2::up).y, 1.0f);
  EXPECT_EQ(Vector2::Perpendicular(Vector2::right), Vector2::up);
}

TEST(Vector3Test, IndexersReachComponentsAndRejectOthers) {
  Vector3 v(1.0f, 2.0f, 3.0f);
  // Writes through the reference returned by the mutable indexer, which the read of v.z confirms.
  v[2] = 7.0f;
  EXPECT_EQ(v[0], 1.0f);
  EXPECT_EQ(v.z, 7.0f);
  EXPECT_THROW(v[3], ArgumentError);
  // The index is a signed int, so -1 arrives as such and is rejected like 3.
  EXPECT_THROW(v[-1], ArgumentError);
  Vector2 w(4.0f, 5.0f);
  EXPECT_EQ(w[1], 5.0f);
  EXPECT_THROW(w[2], ArgumentError);
  Vector3Int i(1, 2, 3);
  EXPECT_EQ(i[2], 3);
  EXPECT_THROW(i[5], ArgumentError);
}

TEST(Vector3Test, ConversionsBetweenFloatAndIntForms) {
  // Halves go to the even neighbour, so 2.5 falls to 2 but 3.5 rises to 4.
  EXPECT_EQ(Vector3Int::RoundToInt({2.5f, 3.5f, -2.5f}), Vector3Int(2, 4, -2));
  // Floor and ceiling differ most visibly below zero: -0.5 becomes -1 here and 0 in the next line.
  EXPECT_EQ(Vector3Int::FloorToInt({2.7f, -0.5f, 0.0f}), Vector3Int(2, -1, 0));
  EXPECT_EQ(Vector3Int::CeilToInt({2.1f, -0.5f, 3.0f}), Vector3Int(3, 0, 3));
  EXPECT_EQ(Vector2Int::RoundToInt({0.5f, 1.5f}), Vector2Int(0, 2));
  EXPECT_EQ(Vector2Int::FloorToInt({-1.5f, 1.5f}), Vector2Int(-2, 1));
  EXPECT_EQ(Vector2Int::CeilToInt({-1.5f, 1.5f}), Vector2Int(-1, 2));
  // Int to float converts implicitly, while the conversions below that drop a component are
  // written as explicit casts.
  Vector3 widened = Vector3Int(1, -2, 3);
  EXPECT_EQ(widened, Vector3(1.0f, -2.0f, 3.0f));
  Vector2 widened2 = Vector2Int(4, 5);
  EXPECT_EQ(widened2, Vector2(4.0f, 5.0f));
  EXPECT_EQ(Vector3(Vector2(1.0f, 2.0f)), Vector3(1.0f, 2.0f, 0.0f));
  EXPECT_EQ(static_cast<Vector2>(Vector3(1.0f, 2.0f, 3.0f)), Vector2(1.0f, 2.0f));
  EXPECT_EQ(static_cast<Vector2Int>(Vector3Int(1, 2, 3)), Vector2Int(1, 2));
  Vector2Int clamped(5, -5);
  // Each axis is limited separately: 5 drops to 3 and -5 rises to 0.
  clamped.Clamp({0, 0}, {3, 3});
  EXPECT_EQ(clamped, Vector2Int(3, 0));
  // Truncates towards zero, so -7 / 2 is -3; flooring would give -4.
  EXPECT_EQ(Vector3Int(7, -7, 3) / 2, Vector3Int(3, -3, 1));
}

TEST(Vector3Test, ToStringWritesTwoDecimalsWithAPoint) {
  EXPECT_EQ(Vector3(1.0f, 2.0f, 3.0f).ToString(), "(1.00, 2.00, 3.00)");
  // Pins two formatting edge cases: the tie 0.125 is written as 0.13, and -0.001 rounds to 0.00
  // without a minus sign.
  EXPECT_EQ(Vector3(-1.5f, 0.125f, -0.001f).ToString(), "(-1.50, 0.13, 0.00)");
  EXPECT_EQ(Vector3(1.0f, 2.0f, 3.0f).ToString(1), "(1.0, 2.0, 3.0)");
  EXPECT_EQ(Vector2(0.5f, 100.0f).ToString(), "(0.50, 100.00)");
  EXPECT_EQ(Vector4(1.0f, 2.0f, 3.0f, 4.0f).ToString(), "(1.00, 2.00, 3.00, 4.00)");
  EXPECT_EQ(Vector2Int(1, -2).ToString(), "(1, -2)");
  EXPECT_EQ(Vector3Int(1, -2, 3).ToString(), "(1, -2, 3)");
}

}  // namespace
}  // namespace Engine

/*
 * Checks quaternions against rotations whose effect can be worked out by hand: Euler angles, axis
 * and angle, look and from-to construction, interpolation and text. Many checks judge a quaternion
 * by where it sends vectors, because q and -q turn points alike although their components differ.
 * Two helpers serve this, one comparing vectors by component and one comparing two rotations
 * through the first. EXPECT_EQ on whole quaternions uses the approximate, sign-sensitive ==, so it
 * suits only results whose sign is settled. The tests share no state.
 */
#include "platform/math/quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Engine {
namespace {

// The tolerance is absolute and applies to each component, so it suits vectors of roughly unit
// size.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << actual.ToString(6) << " vs " << expected.ToString(6);
  EXPECT_NEAR(actual.y, expected.y, tolerance) << actual.ToString(6) << " vs " << expected.ToString(6);
  EXPECT_NEAR(actual.z, expected.z, tolerance) << actual.ToString(6) << " vs " << expected.ToString(6);
}

// The same rotation: both turn a few reference vectors alike (q and -q count as one).
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
  // The three axes form a basis and a rotation is linear, so agreeing on them means agreeing on
  // other vectors too.
  for (const Vector3& v : {Vector3::forward, Vector3::up, Vector3::right}) ExpectNear(a * v, b * v);
}

TEST(QuaternionTest, EulerAnglesReadBackNormalisedIntoZeroTo360) {
  struct Case {
    Vector3 euler;
    Vector3 readBack;
  };
  // Angles outside the range come back wrapped: 400 about y reads as 40 and -10 about x as 350. At
  // pitch 90 the yaw read back is y - z (0 - 45 = -45, that is 315); at -90 it is y + z (30 + 20 =
  // 50).
  const Case cases[] = {
      {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
      {{30.0f, 45.0f, 60.0f}, {30.0f, 45.0f, 60.0f}},
      {{-90.0f, 0.0f, 0.0f}, {270.0f, 0.0f, 0.0f}},
      {{0.0f, -90.0f, 0.0f}, {0.0f, 270.0f, 0.0f}},
      {{0.0f, 270.0f, 0.0f}, {0.0f, 270.0f, 0.0f}},
      {{0.0f, 0.0f, -45.0f}, {0.0f, 0.0f, 315.0f}},
      {{10.0f, -20.0f, -30.0f}, {10.0f, 340.0f, 330.0f}},
      {{-10.0f, 400.0f, 720.0f}, {350.0f, 40.0f, 0.0f}},
      // Pitch past vertical reads back as the equivalent pitch below 90 with yaw and roll flipped.
      {{120.0f, 0.0f, 0.0f}, {60.0f, 180.0f, 180.0f}},
      {{89.0f, 30.0f, 0.0f}, {89.0f, 30.0f, 0.0f}},
      // Straight up or down: yaw and roll share an axis, so all of it reads back as yaw.
      {{90.0f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f}},
      {{90.0f, 45.0f, 0.0f}, {90.0f, 45.0f, 0.0f}},
      {{90.0f, 0.0f, 45.0f}, {90.0f, 315.0f, 0.0f}},
      {{-90.0f, 30.0f, 20.0f}, {270.0f, 50.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    Quaternion q = Quaternion::Euler(c.euler);
    Vector3 e = q.eulerAngles();
    // The range needs its own check, since the DeltaAngle comparison below would accept 360 where
    // 0 is expected.
    for (float component : {e.x, e.y, e.z}) {
      EXPECT_GE(component, 0.0f) << c.euler.ToString();
      EXPECT_LT(component, 360.0f) << c.euler.ToString();
    }
    // DeltaAngle measures around the circle, so 359.99 against an expected 0 is off by 0.01, not
    // by 359.99.
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(Mathf::DeltaAngle(e[axis], c.readBack[axis]), 0.0f, 0.05f)
          << c.euler.ToString() << " read back " << e.ToString(4);
    }
    ExpectSameRotation(Quaternion::Euler(e), q);
  }
  // 360 reads back as 0 (or just under 360), never 360 itself.
  Vector3 full = Quaternion::Euler(0.0f, 360.0f, 0.0f).eulerAngles();
  EXPECT_LT(full.y, 360.0f);
  EXPECT_NEAR(Mathf::DeltaAngle(full.y, 0.0f), 0.0f, 1e-3f);
}

TEST(QuaternionTest, EulerRotatesAboutZThenXThenY) {
  const Vector3 angles[] = {
      {30.0f, 45.0f, 60.0f}, {-80.0f, 10.0f, 170.0f}, {90.0f, 90.0f, 0.0f}, {0.0f, 90.0f, 90.0f}};
  const Vector3 points[] = {Vector3::forward, Vector3::right, {1.0f, 2.0f, -3.0f}};
  for (const Vector3& e : angles) {
    Quaternion q = Quaternion::Euler(e);
    Quaternion qx = Quaternion::AngleAxis(e.x, Vector3::right);
    Quaternion qy = Quaternion::AngleAxis(e.y, Vector3::up);
    Quaternion qz = Quaternion::AngleAxis(e.z, Vector3::forward);
    // The nested form turns the point by qz first, then qx, then qy. The check after it multiplies
    // the quaternions first, which also pins down that a product applies its right operand first.
    for (const Vector3& p : points) ExpectNear(q * p, qy * (qx * (qz * p)));
    ExpectSameRotation(q, qy * qx * qz);
  }
  // Cases where another order would give a different answer.
  ExpectNear(Quaternion::Euler(90.0f, 90.0f, 0.0f) * Vector3::forward, Vector3::down);
  // The z turn takes right to up, and the y turn leaves up alone. With y first, right would go to
  // back, and the z turn would leave it there.
  ExpectNear(Quaternion::Euler(0.0f, 90.0f, 90.0f) * Vector3::right, Vector3::up);
}

TEST(QuaternionTest, SingleAxisRotationsFollowTheLeftHandedWorld) {
  ExpectNear(Quaternion::Euler(0.0f, 90.0f, 0.0f) * Vector3::forward, Vector3::right);
  ExpectNear(Quaternion::Euler(90.0f, 0.0f, 0.0f) * Vector3::forward, Vector3::down);
  ExpectNear(Quaternion::Euler(0.0f, 0.0f, 90.0f) * Vector3::right, Vector3::up);
  ExpectNear(Quaternion::AngleAxis(90.0f, Vector3::up) * Vector3::forward, Vector3::right);
  // The axis has length 5 on purpose: its length must not change the angle.
  ExpectNear(Quaternion::AngleAxis(90.0f, {0.0f, 5.0f, 0.0f}) * Vector3::forward, Vector3::right);
  EXPECT_EQ(Quaternion::AngleAxis(45.0f, Vector3::zero), Quaternion::identity);
  ExpectNear(Quaternion::identity * Vector3(1.0f, 2.0f, 3.0f), {1.0f, 2.0f, 3.0f});
}

TEST(QuaternionTest, LookRotationTurnsForwardOntoTheDirection) {
  struct Case {
    Vector3 forward;
    Vector3 up;
    Vector3 expectedUp;
  };
  // For forward (1, 1, 0), world up is not perpendicular. Removing its part along forward leaves
  // (-0.5, 0.5, 0), the direction of the expected (-1, 1, 0).
  const Case cases[] = {
      {Vector3::forward, Vector3::up, Vector3::up},
      {Vector3::back, Vector3::up, Vector3::up},
      {Vector3::right, Vector3::up, Vector3::up},
      {{1.0f, 1.0f, 0.0f}, Vector3::up, Vector3(-1.0f, 1.0f, 0.0f).normalized()},
      {Vector3::forward, Vector3::right, Vector3::right},
      {{0.0f, 0.0f, 7.0f}, {0.0f, 3.0f, 0.0f}, Vector3::up},
  };
  for (const Case& c : cases) {
    Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    ExpectNear(q * Vector3::forward, c.forward.normalized());
    ExpectNear(q * Vector3::up, c.expectedUp);
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
  EXPECT_EQ(Quaternion::LookRotation(Vector3::forward), Quaternion::identity);
  // A half turn about y may come out as (0, 1, 0, 0) or its negation, which == tells apart, so
  // this is compared by effect.
  ExpectSameRotation(Quaternion::LookRotation(Vector3::back), Quaternion::Euler(0.0f, 180.0f, 0.0f));
}

TEST(QuaternionTest, LookRotationOfDegenerateInputsHasNoNaN) {
  // Forward is parallel to the default up here, so their cross product is zero and cannot supply a
  // right axis. The last vector is short but not zero, and must still count as a direction.
  for (const Vector3& forward : {Vector3::up, Vector3::down, Vector3(0.0f, 1e-3f, 0.0f)}) {
    Quaternion q = Quaternion::LookRotation(forward);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(std::isnan(q[i]));
    ExpectNear(q * Vector3::forward, forward.normalized());
  }
  Quaternion zero = Quaternion::LookRotation(Vector3::zero);
  EXPECT_EQ(zero.x, 0.0f);
  EXPECT_EQ(zero.w, 1.0f);
  Quaternion zeroUp = Quaternion::LookRotation(Vector3::right, Vector3::zero);
  ExpectNear(zeroUp * Vector3::forward, Vector3::right);
}

TEST(QuaternionTest, FromToRotationHandlesParallelOppositeAndZero) {
  struct Case {
    Vector3 from;
    Vector3 to;
  };
  // For opposite vectors any perpendicular axis gives a valid half turn, so the test checks only
  // where from lands, not which axis was used.
  const Case cases[] = {{Vector3::forward, Vector3::right},   {Vector3::up, {1.0f, 1.0f, 1.0f}},
                        {Vector3::forward, Vector3::forward}, {Vector3::forward, Vector3::back},
                        {Vector3::right, Vector3::left},      {{0.0f, 2.0f, 0.0f}, {0.0f, -3.0f, 0.0f}}};
  for (const Case& c : cases) {
    Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    // Both sides are normalised because a rotation keeps length: (0, 2, 0) can never land on (0,
    // -3, 0) itself.
    ExpectNear(q * c.from.normalized(), c.to.normalized());
  }
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity);
}

TEST(QuaternionTest, InverseDotAngleAndEquality) {
  Quaternion q = Quaternion::Euler(10.0f, 20.0f, 30.0f);
  // The product's w is the sum of the squared components, so it is +1 and the sign-sensitive ==
  // can be used.
  EXPECT_EQ(Quaternion::Inverse(q) * q, Quaternion::identity);
  ExpectNear(Quaternion::Inverse(q) * (q * Vector3(1.0f, 2.0f, 3.0f)), {1.0f, 2.0f, 3.0f});
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0.0f, 90.0f, 0.0f)), 90.0f, 1e-3f);
  // Exactly 0 is required, even though rounding can leave the dot product of q with itself
  // slightly off 1.
  EXPECT_EQ(Quaternion::Angle(q, q), 0.0f);
  // -q is the same rotation: angle 0, but == compares the dot product and so says no.
  Quaternion negated(-q.x, -q.y, -q.z, -q.w);
  EXPECT_EQ(Quaternion::Angle(q, negated), 0.0f);
  EXPECT_FALSE(q == negated);
  EXPECT_TRUE(q == Quaternion::Euler(10.0f, 20.0f, 30.0001f));
  // The dot product is the cosine of half the angle between the two: 1 degree gives about 0.99996,
  // which is below 1 - kEpsilon, while 0.0001 degrees is far too small to tell from 1.
  EXPECT_FALSE(q == Quaternion::Euler(10.0f, 20.0f, 31.0f));
}

TEST(QuaternionTest, InterpolationClampsAndTakesTheShortArc) {
  Quaternion a = Quaternion::identity;
  Quaternion b = Quaternion::Euler(0.0f, 90.0f, 0.0f);
  ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0.0f, 45.0f, 0.0f));
  ExpectSameRotation(Quaternion::Slerp(a, b, 2.0f), b);
  ExpectSameRotation(Quaternion::Slerp(a, b, -1.0f), a);
  // Without the clamp, t = 2 carries on along the arc to 2 * 90 = 180 degrees.
  ExpectSameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0.0f, 180.0f, 0.0f));
  // Linear interpolation matches the spherical one halfway, by symmetry. At t = 0.25 it would give
  // about 21.6 degrees rather than 22.5, so other values need other expectations.
  ExpectSameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0.0f, 45.0f, 0.0f));
  ExpectSameRotation(Quaternion::Lerp(a, b, 3.0f), b);
  // Same rotation as b, but its dot product with a is about -0.707. Unless one sign is flipped,
  // halfway would fall on the long arc, at -135 degrees about y instead of 45.
  Quaternion bNegated(-b.x, -b.y, -b.z, -b.w);
  ExpectSameRotation(Quaternion::Slerp(a, bNegated, 0.5f), Quaternion::Euler(0.0f, 45.0f, 0.0f));
  ExpectSameRotation(Quaternion::Lerp(a, bNegated, 0.5f), Quaternion::Euler(0.0f, 45.0f, 0.0f));

  Quaternion step = Quaternion::RotateTowards(a, b, 30.0f);
  EXPECT_NEAR(Quaternion::Angle(a, step), 30.0f, 1e-2f);
  // The allowed 200 degrees exceed the 90 between a and b, so the turn stops at b. The next check
  // covers a turn with no angle left to cover.
  EXPECT_EQ(Quaternion::RotateTowards(a, b, 200.0f), b);
  EXPECT_EQ(Quaternion::RotateTowards(b, b, 5.0f), b);
}

TEST(QuaternionTest, NormalizeAndAngleAxisReadBack) {
  Quaternion scaled(0.0f, 2.0f, 0.0f, 2.0f);
  Quaternion unit = scaled.normalized();
  EXPECT_NEAR(Quaternion::Dot(unit, unit), 1.0f, 1e-6f);
  EXPECT_EQ(Quaternion::Normalize(Quaternion(0.0f, 0.0f, 0.0f, 0.0f)), Quaternion::identity);

  float angle = 0.0f;
  Vector3 axis;
  // The same rotation could be read as 290 degrees about +z; the checks demand the angle below 180
  // and the axis as given, scaled to unit length.
  Quaternion::AngleAxis(70.0f, {0.0f, 0.0f, -2.0f}).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 70.0f, 1e-3f);
  ExpectNear(axis, Vector3::back);
  Quaternion::identity.ToAngleAxis(angle, axis);
  EXPECT_EQ(angle, 0.0f);
  ExpectNear(axis, Vector3::right);
  EXPECT_EQ(Quaternion().eulerAngles(), Vector3::zero);
}

TEST(QuaternionTest, ToStringWritesFiveDecimals) {
  EXPECT_EQ(Quaternion::identity.ToString(), "(0.00000, 0.00000, 0.00000, 1.00000)");
  // 0.125 is exact in binary, midway between 0.12 and 0.13, and must round up; rounding ties to
  // even would write 0.12.
  EXPECT_EQ(Quaternion(0.5f, -0.5f, 0.25f, 0.125f).ToString(2), "(0.50, -0.50, 0.25, 0.13)");
}

}  // namespace
}  // namespace Engine

/*
 * Pins down the numeric rules of the scalar helpers, mostly with small tables of inputs and
 * hand-worked results. Exact comparison is used where the result must be one particular float, and
 * a tolerant one where rounding may creep in. The cases lean towards edges: halves, NaN,
 * infinities, reversed ranges, the wrap at 360 degrees and zero time steps. The spring test is the
 * one that carries state, feeding value and velocity from each step into the next.
 */
#include "platform/math/mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace Engine {
namespace {

TEST(MathfTest, RoundTakesHalvesToTheEvenNeighbour) {
  struct Case {
    float value;
    float rounded;
  };
  // 8388609 is 2^23 + 1, where floats have no fraction left and rounding must change nothing.
  // 0.49999997 is just under a half, so adding 0.5 and flooring could wrongly give 1. The sign of
  // -0.0 is not checked, because the two zeros compare equal.
  const Case cases[] = {{2.5f, 2.0f},
                        {3.5f, 4.0f},
                        {-2.5f, -2.0f},
                        {-3.5f, -4.0f},
                        {0.5f, 0.0f},
                        {1.5f, 2.0f},
                        {-0.5f, -0.0f},
                        {2.4f, 2.0f},
                        {2.6f, 3.0f},
                        {-2.6f, -3.0f},
                        {0.0f, 0.0f},
                        {7.0f, 7.0f},
                        {8388609.0f, 8388609.0f},
                        {0.49999997f, 0.0f}};
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::Round(c.value), c.rounded) << c.value;
    EXPECT_EQ(Mathf::RoundToInt(c.value), static_cast<int>(c.rounded)) << c.value;
  }
}

TEST(MathfTest, ToIntConversionsSaturateAndMapNanToZero) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(Mathf::RoundToInt(nan), 0);
  EXPECT_EQ(Mathf::FloorToInt(nan), 0);
  EXPECT_EQ(Mathf::CeilToInt(nan), 0);
  EXPECT_EQ(Mathf::RoundToInt(1e10f), INT_MAX);
  EXPECT_EQ(Mathf::RoundToInt(-1e10f), INT_MIN);
  EXPECT_EQ(Mathf::FloorToInt(Mathf::Infinity), INT_MAX);
  EXPECT_EQ(Mathf::CeilToInt(Mathf::NegativeInfinity), INT_MIN);
  // Truncation would give 0 for both -0.5 cases; only a real floor reaches -1.
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::FloorToInt(2.999f), 2);
  EXPECT_EQ(Mathf::CeilToInt(2.001f), 3);
}

TEST(MathfTest, LerpClampsTAndLerpUnclampedDoesNot) {
  struct Case {
    float t;
    float clamped;
    float unclamped;
  };
  // With t = -1 the unclamped form gives 10 + 10 * -1 = 0, while the clamped one stays at the
  // start, 10.
  const Case cases[] = {{-1.0f, 10.0f, 0.0f},
                        {0.0f, 10.0f, 10.0f},
                        {0.25f, 12.5f, 12.5f},
                        {1.0f, 20.0f, 20.0f},
                        {2.0f, 20.0f, 30.0f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(10.0f, 20.0f, c.t), c.clamped) << c.t;
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, c.t), c.unclamped) << c.t;
  }
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(20.0f, 10.0f, 12.5f), 0.75f);
  // Equal ends would divide zero by zero, so the result is defined as 0.
  EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
  // Across 0/360 the short way round.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
}

TEST(MathfTest, ClampWithMinAboveMaxPrefersMinBelowIt) {
  EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 10.0f), 5.0f);
  EXPECT_EQ(Mathf::Clamp(-1.0f, 0.0f, 10.0f), 0.0f);
  EXPECT_EQ(Mathf::Clamp(11.0f, 0.0f, 10.0f), 10.0f);
  // With min 10 and max 0 the min test runs first: 5 is below 10 and gives 10, whereas 15 passes
  // it and is cut to 0.
  EXPECT_EQ(Mathf::Clamp(5.0f, 10.0f, 0.0f), 10.0f);
  EXPECT_EQ(Mathf::Clamp(15.0f, 10.0f, 0.0f), 0.0f);
  EXPECT_EQ(Mathf::Clamp(15, 10, 0), 0);
  EXPECT_EQ(Mathf::Clamp(3, 10, 0), 10);
  EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
  EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Mathf::Clamp01(0.3f), 0.3f);
}

TEST(MathfTest, ApproximatelyUsesRelativeAndSubnormalTolerance) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0000001f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
  // The tolerance grows with the operands: near 1e6 it is about 1, so a gap of 0.5 passes and one
  // of 2 does not.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 2.0f));
  // Next to zero the relative part vanishes and the limit is eight times Epsilon, roughly 1.1e-44.
  // That admits 1e-45 but not 1e-40.
  EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-45f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-40f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, -0.0f));
}

TEST(MathfTest, ConstantsHaveTheEngineValues) {
  EXPECT_EQ(Mathf::PI, 3.14159274f);
  EXPECT_FLOAT_EQ(Mathf::Deg2Rad, 0.0174532924f);
  EXPECT_FLOAT_EQ(Mathf::Rad2Deg, 57.29578f);
  EXPECT_EQ(Mathf::Epsilon, 1.401298e-45f);
  EXPECT_TRUE(std::isinf(Mathf::Infinity) && Mathf::Infinity > 0);
}

TEST(MathfTest, SignCountsZeroAsPositive) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
}

TEST(MathfTest, AnglesAndLoops) {
  struct Case {
    float current, target, delta;
  };
  // 1080 to 90 is -990, which Repeat lifts by three turns to 90. 0 to -180 comes out as +180
  // because the range excludes -180.
  const Case deltas[] = {{10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f},  {1080.0f, 90.0f, 90.0f},
                         {0.0f, 180.0f, 180.0f},  {0.0f, -180.0f, 180.0f}, {-45.0f, 45.0f, 90.0f}};
  for (const Case& c : deltas) EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.delta) << c.current;

  EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
  EXPECT_FLOAT_EQ(Mathf::Repeat(7.0f, 3.0f), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(1.0f, 3.0f), 1.0f);
  // 7 first wraps over the doubled length 6 to 1, then 3 - |1 - 3| gives 1.
  EXPECT_FLOAT_EQ(Mathf::PingPong(7.0f, 3.0f), 1.0f);

  EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
  EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  // The target 10 is taken as 370, so a step of 5 from 350 goes up to 355.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
  EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(MathfTest, SmoothDampSettlesWithoutOvershootAndSurvivesZeroStep) {
  float velocity = 0.0f;
  float value = 0.0f;
  float previous = 0.0f;
  // 600 steps of 1/60 make ten seconds, long against a smoothing time of 0.3.
  for (int i = 0; i < 600; ++i) {
    value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
    ASSERT_LE(value, 10.0f);
    ASSERT_GE(value, previous);
    previous = value;
  }
  EXPECT_NEAR(value, 10.0f, 1e-3f);

  float restVelocity = 0.0f;
  float rest = Mathf::SmoothDamp(4.0f, 4.0f, restVelocity, 0.3f, Mathf::Infinity, 0.0f);
  EXPECT_EQ(rest, 4.0f);
  EXPECT_EQ(restVelocity, 0.0f);

  // Speed 1 times smoothing time 1 limits the pull to a distance of 1, so this step covers about
  // 0.017. With the full distance of 100 it would be about 1.73.
  float limitedVelocity = 0.0f;
  float limited = Mathf::SmoothDamp(0.0f, 100.0f, limitedVelocity, 1.0f, 1.0f, 0.1f);
  EXPECT_LT(limited, 0.2f);
}

TEST(MathfTest, MinMaxOfListsAndPowersOfTwo) {
  EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
  EXPECT_EQ(Mathf::Max({3, -1, 7}), 7);
  // The list type is spelled out because empty braces would fit the float and int overloads
  // equally well.
  EXPECT_EQ(Mathf::Min(std::initializer_list<float>{}), 0.0f);
  EXPECT_TRUE(Mathf::IsPowerOfTwo(64));
  EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
  EXPECT_EQ(Mathf::NextPowerOfTwo(65), 128);
  EXPECT_EQ(Mathf::NextPowerOfTwo(64), 64);
  // 90 lies 26 from 64 and 38 from 128; 100 lies 36 and 28 away, so it goes up.
  EXPECT_EQ(Mathf::ClosestPowerOfTwo(90), 64);
  EXPECT_EQ(Mathf::ClosestPowerOfTwo(100), 128);
}

}  // namespace
}  // namespace Engine

/*
 * Checks that the generator replays from a seed or a saved state, and that its draws keep their
 * ranges and shapes. The generator is one shared static state, so a test that needs fixed numbers
 * seeds it first, and the order of draws matters.
 */
#include "platform/engine/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace Engine {
namespace {

class RandomTest : public ::testing::Test {
 protected:
  // Returns to the starting seed, so the next test does not depend on how many draws this one
  // made.
  void TearDown() override { Random::InitState(0); }
};

std::vector<uint32_t> Draws(int32_t seed, int count) {
  Random::InitState(seed);
  std::vector<uint32_t> draws;
  for (int i = 0; i < count; ++i) draws.push_back(Random::NextUInt());
  return draws;
}

TEST_F(RandomTest, SameSeedSameDraws) {
  EXPECT_EQ(Draws(42, 100), Draws(42, 100));
  EXPECT_NE(Draws(42, 100), Draws(43, 100));
  EXPECT_NE(Draws(0, 100), Draws(-1, 100));

  // Mixed draws must replay too: value takes one raw number, insideUnitSphere and rotation three
  // each, so the second pass has to repeat the same order.
  Random::InitState(7);
  const float a = Random::value();
  const Vector3 b = Random::insideUnitSphere();
  const Quaternion c = Random::rotation();
  Random::InitState(7);
  EXPECT_EQ(Random::value(), a);
  const Vector3 b2 = Random::insideUnitSphere();
  EXPECT_EQ(b2.x, b.x);
  EXPECT_EQ(b2.z, b.z);
  EXPECT_EQ(Random::rotation().w, c.w);
}

TEST_F(RandomTest, StateReplaysTheFollowingDraws) {
  Random::InitState(5);
  Random::NextUInt();
  const Random::State saved = Random::state();
  const int first = Random::Range(0, 1000);
  const int second = Random::Range(0, 1000);
  Random::SetState(saved);
  EXPECT_EQ(Random::Range(0, 1000), first);
  EXPECT_EQ(Random::Range(0, 1000), second);

  // The all-zero state would stick at zero for ever.
  Random::SetState(Random::State{});
  // SetState swaps in seed 0, whose words are 0, 1, 1812433254 and an odd s3. The first draw is
  // then s3 ^ (s3 >> 19), which cannot be zero.
  EXPECT_NE(Random::NextUInt(), 0u);
}

TEST_F(RandomTest, IntRangeExcludesTheTop) {
  struct Case {
    int32_t min, max;
  };
  // INT_MIN to INT_MAX spans 4294967295, which overflows int32_t and needs the 64-bit subtraction.
  const Case cases[] = {{0, 1}, {0, 3}, {-5, 5}, {-10, -7}, {INT_MIN, INT_MAX}, {INT_MAX - 2, INT_MAX}};
  Random::InitState(1);
  for (const Case& c : cases) {
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
      const int32_t v = Random::Range(c.min, c.max);
      ASSERT_GE(v, c.min) << c.min << ".." << c.max;
      ASSERT_LT(v, c.max) << c.min << ".." << c.max;
      seen.insert(v);
    }
    const int64_t span = static_cast<int64_t>(c.max) - c.min;
    // Narrow ranges must yield each of their values: -10 to -7 gives -10, -9 and -8. The full span
    // is far too wide for 2000 draws.
    if (span <= 10) {
      EXPECT_EQ(static_cast<int64_t>(seen.size()), span) << c.min << ".." << c.max;
    }
  }
}

TEST_F(RandomTest, IntRangeWithMinNotBelowMaxGivesMin) {
  EXPECT_EQ(Random::Range(3, 3), 3);
  EXPECT_EQ(Random::Range(5, 2), 5);
  EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST_F(RandomTest, FloatDrawsStayInTheirRanges) {
  Random::InitState(3);
  for (int i = 0; i < 5000; ++i) {
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    const float r = Random::Range(-2.0f, 3.0f);
    ASSERT_GE(r, -2.0f);
    ASSERT_LE(r, 3.0f);
    // Swapped ends give a negative span: 3 + (-5) * t runs from 3 down to -2.
    const float reversed = Random::Range(3.0f, -2.0f);
    ASSERT_GE(reversed, -2.0f);
    ASSERT_LE(reversed, 3.0f);
  }
  EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
}

// The small tolerances allow for float rounding in the sines, cosines and roots.
TEST_F(RandomTest, GeometricDrawsHaveTheirShapes) {
  Random::InitState(11);
  for (int i = 0; i < 2000; ++i) {
    const Vector3 on = Random::onUnitSphere();
    ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
    ASSERT_LE(Random::insideUnitSphere().magnitude(), 1.0f + 1e-6f);
    const Vector2 circle = Random::insideUnitCircle();
    ASSERT_LE(circle.x * circle.x + circle.y * circle.y, 1.0f + 1e-6f);
    const Quaternion q = Random::rotation();
    ASSERT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
  }
}

}  // namespace
}  // namespace Engine

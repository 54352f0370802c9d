/*
 * Checks the wrapping and ping-pong steppers, the scaling setters, the RGB conversion and what a
 * copy carries over. Expected numbers are worked out by hand for the default spans of 359 and 255
 * and for a few custom bounds. Error cases also look at the fields afterwards, to show that a
 * rejected call left them alone.
 */
#include "persistence/hsv_color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/errors.h"

namespace {

// 3590 is ten spans: from 0 it ends at 359 going up and at 0 going down, since both bounds count
// as inside. Start -1000 with delta 0 gains four spans of 255 and ends at 20.
TEST(HSVColorTest, LoopWrapsBySpan) {
  struct Case {
    int start;
    int delta;
    int min;
    int max;
    int expected;
  } cases[] = {
      {350, 20, 0, 359, 11}, {5, -20, 0, 359, 344}, {359, 1, 0, 359, 1},    {0, 0, 0, 359, 0},
      {0, 359, 0, 359, 359}, {0, 360, 0, 359, 1},   {0, 3590, 0, 359, 359}, {0, -3590, 0, 359, 0},
      {10, 5, 10, 20, 15},   {20, 1, 10, 20, 11},   {10, -1, 10, 20, 19},   {-1000, 0, 0, 255, 20},
  };
  for (const Case& c : cases) {
    HSVColor color(c.start, c.start, c.start);
    color.LoopH(c.delta, c.min, c.max);
    color.LoopS(c.delta, c.min, c.max);
    color.LoopV(c.delta, c.min, c.max);
    EXPECT_EQ(color.h, c.expected) << c.start << " + " << c.delta;
    EXPECT_EQ(color.s, c.expected);
    EXPECT_EQ(color.v, c.expected);
  }
}

// 718 is exactly two spans, so the remainder is 0 and the direction 1; -400 has quotient -1, which
// is odd, and takes 50 down by 41 to 9.
TEST(HSVColorTest, PingpongStepsByRemainderInTheQuotientsDirection) {
  struct Case {
    int start;
    int delta;
    int expected;
    int sign;
  } cases[] = {
      {0, 400, -41, -1}, {100, 20, 120, 1}, {100, -20, 120, 1}, {0, 718, 0, 1},
      {0, 719, 1, 1},    {50, -400, 9, -1}, {0, 359, 0, -1},
  };
  for (const Case& c : cases) {
    HSVColor color(c.start, 0, 0);
    color.PingpongH(c.delta);
    EXPECT_EQ(color.h, c.expected) << c.start << " + " << c.delta;
    EXPECT_EQ(color.signH, c.sign) << c.start << " + " << c.delta;
  }
  HSVColor sv(0, 10, 10);
  // The span is 255 here: 300 leaves 45 with an odd quotient, so 10 - 45 = -35. -300 ends at the
  // same value because the remainder's magnitude is used.
  sv.PingpongS(300);
  sv.PingpongV(-300);
  EXPECT_EQ(sv.s, -35);
  EXPECT_EQ(sv.signS, -1);
  EXPECT_EQ(sv.v, -35);
  EXPECT_EQ(sv.signV, -1);
}

TEST(HSVColorTest, SteppersRejectBoundsThatAreNotAscending) {
  HSVColor color(10, 10, 10);
  EXPECT_THROW(color.LoopH(1, 5, 5), Engine::ArgumentError);
  EXPECT_THROW(color.LoopS(1, 9, 5), Engine::ArgumentError);
  EXPECT_THROW(color.PingpongV(1, 5, 5), Engine::ArgumentError);
  EXPECT_EQ(color.h, 10);
  HSVColor big(std::numeric_limits<int>::max(), 0, 0);
  // The span is 2^32 - 1, so the quotient is 0 and the step of 100 would carry h past INT_MAX.
  EXPECT_THROW(big.PingpongH(100, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()),
               Engine::ArgumentError);
}

TEST(HSVColorTest, SettersScaleAndRoundHalvesToEven) {
  HSVColor color;
  color.SetH(0.5f);  // 179.5 -> 180
  EXPECT_EQ(color.h, 180);
  color.SetS(0.5f);  // 127.5 -> 128
  EXPECT_EQ(color.s, 128);
  color.SetV(1.5f);  // 382.5 -> 382
  EXPECT_EQ(color.v, 382);
  EXPECT_FLOAT_EQ(color.H(), 180.0f / 359);
  for (float bad : {std::nanf(""), INFINITY, -INFINITY, 1e10f}) {
    EXPECT_THROW(color.SetH(bad), Engine::ArgumentError) << bad;
    EXPECT_THROW(color.SetS(bad), Engine::ArgumentError) << bad;
    EXPECT_THROW(color.SetV(bad), Engine::ArgumentError) << bad;
  }
  // A rejected value throws before the assignment, so the 180 from the first setter is still
  // there.
  EXPECT_EQ(color.h, 180);
}

TEST(HSVColorTest, ConvertsToAndFromRgb) {
  struct Case {
    Engine::Color rgb;
    int h, s, v;
  } cases[] = {
      {{1, 0, 0, 1}, 0, 255, 255},   {{0, 1, 0, 1}, 120, 255, 255}, {{0, 0, 1, 1}, 239, 255, 255},
      {{1, 1, 1, 1}, 0, 0, 255},     {{0, 0, 0, 1}, 0, 0, 0},       {{0.5f, 0.5f, 0.5f, 1}, 0, 0, 128},
      {{1, 0, 1, 1}, 299, 255, 255}, {{1, 1, 0, 1}, 60, 255, 255},
  };
  for (const Case& c : cases) {
    HSVColor color(c.rgb);
    EXPECT_EQ(color.ToString(),
              "(" + std::to_string(c.h) + ", " + std::to_string(c.s) + ", " + std::to_string(c.v) + ")");
    Engine::Color back = color.ToRGB();
    // Rounding the hue shifts colours slightly: blue is stored as 239 instead of 239.33, which
    // brings back about 0.006 of green, hence the tolerance.
    EXPECT_NEAR(back.r, c.rgb.r, 0.01f);
    EXPECT_NEAR(back.g, c.rgb.g, 0.01f);
    EXPECT_NEAR(back.b, c.rgb.b, 0.01f);
    EXPECT_EQ(back.a, 1.0f);
  }
  // Hue 359 is hue 1, the same as hue 0.
  Engine::Color wrapped = HSVColor(359, 255, 255).rgb();
  EXPECT_NEAR(wrapped.r, 1, 1e-5f);
  EXPECT_NEAR(wrapped.g, 0, 1e-5f);
  EXPECT_NEAR(wrapped.b, 0, 1e-5f);
  HSVColor set;
  set.SetRgb({0, 1, 0, 0.5f});
  EXPECT_EQ(set.h, 120);
}

TEST(HSVColorTest, CopiesTakeTheComponentsNotTheDirections) {
  HSVColor source(10, 20, 30);
  source.PingpongH(400);
  ASSERT_EQ(source.signH, -1);
  HSVColor copy(source);
  EXPECT_EQ(copy.h, source.h);
  EXPECT_EQ(copy.signH, 1);
  HSVColor target;
  // Starts from a non-default direction, so the test can tell "left alone" from "reset to 1".
  target.signS = -1;
  target.Set(source);
  EXPECT_EQ(target.s, 20);
  EXPECT_EQ(target.signS, -1);
  EXPECT_EQ(target.signH, 1);
}

}  // namespace

/*
 * Checks Color and Color32: named values, arithmetic, HSV conversion, byte conversion, blending
 * and text. Color equality is exact, so tests compare directly where the floats come out exactly
 * and use a tolerance where rounding enters. The Color32 tests separate two rules: conversion from
 * Color rounds halves to even, while Lerp truncates.
 */
#include "platform/math/color.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/engine/errors.h"
#include "platform/math/color32.h"

namespace Engine {
namespace {

TEST(ColorTest, NamedColoursAndExactEquality) {
  EXPECT_EQ(Color::red, Color(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(Color::clear, Color(0.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(Color::gray, Color::grey);
  EXPECT_EQ(Color::yellow, Color(1.0f, 0.921568632f, 0.0156862754f, 1.0f));
  EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
  // 0.50000006 is the next float above 0.5, so a single step in one channel already makes the
  // colours unequal.
  EXPECT_NE(Color(0.5f, 0.5f, 0.5f, 1.0f), Color(0.5f, 0.5f, 0.50000006f, 1.0f));
}

TEST(ColorTest, LerpClampsAndOperatorsActPerChannel) {
  Color from(0.0f, 0.0f, 0.0f, 0.0f);
  // These channels are exact in binary, which lets the results below be compared with EXPECT_EQ.
  Color to(1.0f, 0.5f, 0.25f, 1.0f);
  EXPECT_EQ(Color::Lerp(from, to, 0.5f), Color(0.5f, 0.25f, 0.125f, 0.5f));
  // t = 4 is clamped to 1 and t = -4 to 0, so each returns an endpoint; LerpUnclamped with t = 2
  // goes past it.
  EXPECT_EQ(Color::Lerp(from, to, 4.0f), to);
  EXPECT_EQ(Color::Lerp(from, to, -4.0f), from);
  EXPECT_EQ(Color::LerpUnclamped(from, to, 2.0f), Color(2.0f, 1.0f, 0.5f, 2.0f));
  EXPECT_EQ(to * 2.0f, Color(2.0f, 1.0f, 0.5f, 2.0f));
  EXPECT_EQ(to * Color(0.5f, 2.0f, 4.0f, 1.0f), Color(0.5f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(to + to - to, to);
  EXPECT_EQ(to / 2.0f, Color(0.5f, 0.25f, 0.125f, 0.5f));
  // The three weights add up to 1 only within float rounding, hence the tolerant comparison.
  EXPECT_FLOAT_EQ(Color::white.grayscale(), 1.0f);
  EXPECT_EQ(to.maxColorComponent(), 1.0f);
  EXPECT_EQ(to[1], 0.5f);
  EXPECT_THROW(to[4], ArgumentError);
}

TEST(ColorTest, HsvConversionsRoundTrip) {
  struct Case {
    Color rgb;
    float h, s, v;
  };
  // The rows cover each dominant channel, the negative hue that wraps (magenta), a grey with no
  // saturation, and black, where V is 0. For yellow, S is 1 - 0.0157, about 0.984.
  const Case cases[] = {
      {Color::red, 0.0f, 1.0f, 1.0f},
      {Color::green, 1.0f / 3.0f, 1.0f, 1.0f},
      {Color::blue, 2.0f / 3.0f, 1.0f, 1.0f},
      {Color::yellow, 0.1533865f, 0.9843137f, 1.0f},
      {Color::magenta, 5.0f / 6.0f, 1.0f, 1.0f},
      {{0.5f, 0.5f, 0.5f}, 0.0f, 0.0f, 0.5f},
      {Color::black, 0.0f, 0.0f, 0.0f},
      {{0.2f, 0.4f, 0.3f}, 0.4166667f, 0.5f, 0.4f},
  };
  for (const Case& c : cases) {
    // Starts from -1, which no row expects, so an output left unwritten would fail.
    float h = -1.0f, s = -1.0f, v = -1.0f;
    Color::RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-5f) << c.rgb.ToString();
    EXPECT_NEAR(s, c.s, 1e-5f) << c.rgb.ToString();
    EXPECT_NEAR(v, c.v, 1e-5f) << c.rgb.ToString();
    // Goes back from the table's values rather than the computed ones, so an error in one
    // direction cannot hide an error in the other.
    Color back = Color::HSVToRGB(c.h, c.s, c.v);
    EXPECT_NEAR(back.r, c.rgb.r, 1e-5f) << c.rgb.ToString();
    EXPECT_NEAR(back.g, c.rgb.g, 1e-5f) << c.rgb.ToString();
    EXPECT_NEAR(back.b, c.rgb.b, 1e-5f) << c.rgb.ToString();
    EXPECT_EQ(back.a, 1.0f);
  }
  // Hue 1 is hue 0.
  EXPECT_EQ(Color::HSVToRGB(1.0f, 1.0f, 1.0f), Color::red);
  // Above-range values survive with hdr and are clamped without it.
  EXPECT_EQ(Color::HSVToRGB(0.0f, 0.0f, 2.0f).r, 2.0f);
  // Hue 0 makes red equal to V, so 2 is clamped to 1.
  EXPECT_EQ(Color::HSVToRGB(0.0f, 0.5f, 2.0f, false).r, 1.0f);
}

TEST(ColorTest, Color32ConversionRoundsClampedChannels) {
  struct Case {
    float channel;
    uint8_t byte;
  };
  // The values are scaled by 255 and rounded: 0.25 gives 63.75 and so 64, 0.75 gives 191.25 and so
  // 191, 0.002 gives 0.51 and so 1. Out-of-range input, infinity included, is clamped first.
  const Case cases[] = {{0.0f, 0},
                        {1.0f, 255},
                        {-0.5f, 0},
                        {1.5f, 255},
                        {0.5f, 128},
                        {0.25f, 64},
                        {0.75f, 191},
                        {1.0f / 255.0f, 1},
                        {0.001f, 0},
                        {0.002f, 1},
                        {std::numeric_limits<float>::quiet_NaN(), 0},
                        {Mathf::Infinity, 255}};
  for (const Case& c : cases) {
    Color32 converted(Color(c.channel, c.channel, c.channel, c.channel));
    EXPECT_EQ(converted.r, c.byte) << c.channel;
    EXPECT_EQ(converted.a, c.byte) << c.channel;
  }
  // A channel landing exactly on a half byte goes to the even byte (126.5 -> 126, 127.5 -> 128).
  int exactHalves = 0;
  for (int k = 0; k < 255; ++k) {
    float channel = (k + 0.5f) / 255.0f;
    // Dividing and multiplying by 255 in floats does not always return the same half; only values
    // that land exactly on it test the tie rule.
    if (channel * 255.0f != k + 0.5f) continue;
    ++exactHalves;
    int even = k % 2 == 0 ? k : k + 1;
    EXPECT_EQ(Color32(Color(channel, 0.0f, 0.0f, 0.0f)).r, even) << k;
  }
  // Guards against the loop skipping nearly every value and passing without testing anything.
  EXPECT_GT(exactHalves, 10);
}

TEST(ColorTest, Color32RoundTripsEveryByte) {
  for (int value = 0; value <= 255; ++value) {
    uint8_t b = static_cast<uint8_t>(value);
    // Green runs backwards from 255, so mixed-up channels would show in the comparison.
    Color32 original(b, static_cast<uint8_t>(255 - value), b, 255);
    Color asColor = original;
    EXPECT_EQ(Color32(asColor), original) << value;
  }
  Color fromBytes = Color32(255, 0, 51, 255);
  EXPECT_EQ(fromBytes, Color(1.0f, 0.0f, 0.2f, 1.0f));
}

TEST(ColorTest, Color32LerpTruncatesAndStaysInRange) {
  Color32 a(0, 0, 0, 0);
  Color32 b(255, 100, 10, 255);
  // 127.5 is cut to 127 here, whereas converting a Color channel of 0.5 gives 128.
  EXPECT_EQ(Color32::Lerp(a, b, 0.5f), Color32(127, 50, 5, 127));
  EXPECT_EQ(Color32::Lerp(a, b, 3.0f), b);
  // At t = 3 red reaches 765 and green 300, both held at 255; blue is 30 and fits. In the reverse
  // direction the results are negative and stop at 0.
  EXPECT_EQ(Color32::LerpUnclamped(a, b, 3.0f), Color32(255, 255, 30, 255));
  EXPECT_EQ(Color32::LerpUnclamped(b, a, 3.0f), Color32(0, 0, 0, 0));
}

TEST(ColorTest, ToStringForms) {
  EXPECT_EQ(Color::red.ToString(), "RGBA(1.000, 0.000, 0.000, 1.000)");
  // 0.125 is exact in binary, so the expected 0.13 shows that this tie rounds up.
  EXPECT_EQ(Color(0.5f, 0.25f, 0.125f, 1.0f).ToString(2), "RGBA(0.50, 0.25, 0.13, 1.00)");
  EXPECT_EQ(Color32(255, 0, 51, 7).ToString(), "RGBA(255, 0, 51, 7)");
}

}  // namespace
}  // namespace Engine

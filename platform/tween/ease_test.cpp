/*
 * Checks easing values against formulas written out in the test, then the clamping of time and the
 * name lookup.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace Engine {
namespace {

TEST(EaseTest, NamedEasesFollowTheirFormulas) {
  // Written as a number instead of using kBackOvershoot, so a change to that constant makes the
  // Back cases fail.
  constexpr float s = 1.70158f;
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  const float pi = std::numbers::pi_v<float>;
  const Case cases[] = {
      {Ease::InSine, 0.0f, 0.0f},
      {Ease::InSine, 0.5f, 1.0f - std::cos(0.5f * pi / 2.0f)},
      {Ease::InSine, 1.0f, 1.0f},
      {Ease::OutQuad, 0.0f, 0.0f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::OutQuad, 1.0f, 1.0f},
      {Ease::InBack, 0.0f, 0.0f},
      {Ease::InBack, 0.5f, 0.25f * ((s + 1.0f) * 0.5f - s)},
      {Ease::InBack, 1.0f, 1.0f},
      {Ease::OutBack, 0.0f, 0.0f},
      {Ease::OutBack, 0.5f, 1.0f + 0.25f * ((s + 1.0f) * -0.5f + s)},
      {Ease::OutBack, 1.0f, 1.0f},
      {Ease::Linear, 0.25f, 0.25f},
  };
  for (const Case& c : cases) {
    // The sine curves go through float trigonometry, so results are compared within a tolerance.
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-6f) << EaseName(c.ease) << " at " << c.t;
  }
  // Back eases leave [0, 1] on their way.
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
  // At 0.8 the curve is at about 1.046, past its end value.
  EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);
}

TEST(EaseTest, DefaultIsOutQuadAndTimeIsClamped) {
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
  EXPECT_EQ(EaseValue(Ease::OutQuad, -1.0f), 0.0f);
  EXPECT_EQ(EaseValue(Ease::OutQuad, 2.0f), 1.0f);
  // NaN counts as the start of the curve, not as its end.
  EXPECT_EQ(EaseValue(Ease::OutQuad, std::nanf("")), 0.0f);
}

// Covers a sample of the names; a differently cased or empty name must give nullopt.
TEST(EaseTest, NamesRoundTrip) {
  for (Ease e : {Ease::Linear, Ease::InSine, Ease::OutQuad, Ease::InBack, Ease::OutBack, Ease::InOutCubic}) {
    EXPECT_EQ(EaseFromName(EaseName(e)), e);
  }
  EXPECT_FALSE(EaseFromName("outquad").has_value());
  EXPECT_FALSE(EaseFromName("").has_value());
}

}  // namespace
}  // namespace Engine

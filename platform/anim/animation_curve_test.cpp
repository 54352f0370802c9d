/*
 * Checks curve values against hand-worked numbers, the order and replacement of keys, and both
 * JSON forms along with malformed input.
 */
#include "platform/anim/animation_curve.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/engine/errors.h"

namespace Engine {
namespace {

TEST(AnimationCurveTest, HermiteBetweenKeysAndClampedOutside) {
  // Volume falling from 100 at size 5 to 50 at size 10, flat tangents.
  AnimationCurve curve({{5.0f, 100.0f, 0.0f, 0.0f}, {10.0f, 50.0f, 0.0f, 0.0f}});
  EXPECT_EQ(curve.Evaluate(5.0f), 100.0f);
  EXPECT_EQ(curve.Evaluate(10.0f), 50.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(7.5f), 75.0f);  // flat tangents: the smoothstep midpoint
  // Here s = (6 - 5) / 5 = 0.2, so its square is 0.04 and its cube 0.008. The drop is 50 * 0.104 =
  // 5.2, giving 94.8.
  EXPECT_FLOAT_EQ(curve.Evaluate(6.0f), 100.0f - 50.0f * (3 * 0.04f - 2 * 0.008f));
  EXPECT_EQ(curve.Evaluate(-100.0f), 100.0f);
  EXPECT_EQ(curve.Evaluate(1e9f), 50.0f);
  // Linear tangents give a straight line.
  AnimationCurve line({{0.0f, 0.0f, 2.0f, 2.0f}, {1.0f, 2.0f, 2.0f, 2.0f}});
  // The slope of 2 at both ends equals the rise of 2 over one time unit, so the curve has no bend.
  EXPECT_FLOAT_EQ(line.Evaluate(0.25f), 0.5f);
  // An infinite tangent holds the value (a step).
  const float inf = std::numeric_limits<float>::infinity();
  AnimationCurve step({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 3.0f, 0.0f, 0.0f}});
  EXPECT_EQ(step.Evaluate(0.9f), 1.0f);
  EXPECT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
}

TEST(AnimationCurveTest, KeysStaySortedAndReplaceAtTheSameTime) {
  AnimationCurve curve;
  curve.AddKey(2.0f, 20.0f);
  curve.AddKey(1.0f, 10.0f);
  // The key at 1 was sorted in front, so the replaced key sits at index 1 and the length stays 2.
  EXPECT_EQ(curve.AddKey(2.0f, 25.0f), 1);
  ASSERT_EQ(curve.length(), 2);
  EXPECT_EQ(curve.keys[0].time, 1.0f);
  EXPECT_EQ(curve.keys[1].value, 25.0f);
}

TEST(AnimationCurveTest, JsonFormsRoundTripAndBadOnesRaise) {
  // The first form lists its keys out of order and leaves out tangents, so equality with the
  // second also proves sorting and zero defaults.
  auto a = AnimationCurve::FromJson(nlohmann::json::parse(R"({"keys": [[10, 50], [5, 100, 0, -3]]})"));
  auto b = AnimationCurve::FromJson(
      nlohmann::json::parse(R"([{"time": 5, "value": 100, "outTangent": -3}, {"time": 10, "value": 50}])"));
  EXPECT_EQ(a.ToJson(), b.ToJson());
  EXPECT_EQ(AnimationCurve::FromJson(a.ToJson()).ToJson(), a.ToJson());
  // In turn: no "keys", not a list, a key too short, a key too long, a missing value, a time that
  // is text, and a key that is a bare number.
  for (const char* bad : {R"({"key": []})", R"(5)", R"([[1]])", R"([[1, 2, 3, 4, 5]])", R"([{"time": 1}])",
                          R"([["a", 1]])", R"([1])"}) {
    EXPECT_THROW(AnimationCurve::FromJson(nlohmann::json::parse(bad)), FormatError) << bad;
  }
}

}  // namespace
}  // namespace Engine

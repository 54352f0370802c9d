/*
 * Checks the JSON text helpers at their limits: the depth count over raw text, the parse that
 * refuses deep or malformed input, the depth check on a built value, and the shortened
 * description. The inputs sit right at the limit, one level past it, and far beyond it, where code
 * that recursed per level could run out of stack. Most tests run a table of cases through one
 * loop.
 */
#include "platform/engine/json_text.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// `levels` arrays around 1, built without recursion.
nlohmann::json Nested(int levels) {
  // The number is the core and adds no depth, so Nested(0) is a plain 1 and Nested(2) is [[1]].
  nlohmann::json value = 1;
  for (int i = 0; i < levels; ++i) {
    nlohmann::json array = nlohmann::json::array();
    // Moving the value in and back out keeps each round cheap; a copy would walk the whole nest
    // again at every level.
    array.push_back(std::move(value));
    value = std::move(array);
  }
  return value;
}

std::string Brackets(int levels) {
  return std::string(levels, '[') + std::string(levels, ']');
}

// Depth is the deepest point reached, not a total: [[]][[[]]] closes back to zero and then reaches
// 3. Brackets inside strings must not count, even after an escaped quote.
TEST(JsonTextTest, DepthCountsArraysAndObjectsOutsideStrings) {
  struct Case {
    std::string text;
    int depth;
  } cases[] = {
      {"1", 0},
      {"[]", 1},
      {R"({"a": [1, {"b": []}]})", 4},
      {R"(["[[[", "\"[[", {"]]": "{"}])", 2},
      {"[[]][[[]]]", 3},
      {"]]]][", 1},  // not JSON, but the count never goes below zero
      {Brackets(100'000), 100'000},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonTextDepth(c.text), c.depth) << c.text.substr(0, 40);
}

TEST(JsonTextTest, ParseRefusesDeepTextsOverflowingNumbersAndBadSyntax) {
  // The limit itself is allowed. The size is 1 because the outermost array holds just the next
  // one.
  EXPECT_EQ(ParseJson(Brackets(kMaxJsonDepth)).size(), 1u);
  EXPECT_TRUE(JsonDepthWithin(ParseJson(Brackets(kMaxJsonDepth))));
  struct Case {
    std::string text;
    std::string reason;
  } cases[] = {
      {Brackets(kMaxJsonDepth + 1), "nested deeper than 512 arrays and objects"},
      {Brackets(100'000), "nested deeper than 512 arrays and objects"},
      {"[1e400]", "not JSON: "},
      {"-1e400", "number overflow"},
      {"{\"a\": ", "not JSON: "},
  };
  for (const Case& c : cases) {
    try {
      ParseJson<nlohmann::ordered_json>(c.text);
      ADD_FAILURE() << c.text.substr(0, 40) << ": no error";
    } catch (const FormatError& e) {
      // The reason is searched for inside the message, so a case may name only the part that
      // matters to it.
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

TEST(JsonTextTest, DepthOfAParsedValueIsWalkedWithoutRecursion) {
  EXPECT_TRUE(JsonDepthWithin(nlohmann::json(3)));
  EXPECT_TRUE(JsonDepthWithin(Nested(kMaxJsonDepth)));
  EXPECT_FALSE(JsonDepthWithin(Nested(kMaxJsonDepth + 1)));
  EXPECT_FALSE(JsonDepthWithin(Nested(200'000)));
  // The object, the outer array and the inner array make three levels, so the same value passes at
  // 3 and fails at 2.
  EXPECT_TRUE(JsonDepthWithin(nlohmann::json::parse(R"({"a": [[1]], "b": 2})"), 3));
  EXPECT_FALSE(JsonDepthWithin(nlohmann::json::parse(R"({"a": [[1]], "b": 2})"), 2));
}

TEST(JsonTextTest, DescribeShowsTheStartOfAValue) {
  struct Case {
    nlohmann::json value;
    // The limit is in bytes and includes the three dots: [7,7,7,7, is 9 bytes, and the dots make
    // 12.
    size_t maxChars;
    std::string text;
  } cases[] = {
      {nlohmann::json::parse(R"({"a": [1, "x\"y"], "b": null})"), 60, R"({"a":[1,"x\"y"],"b":null})"},
      {nlohmann::json::array(), 60, "[]"},
      {nlohmann::json::object(), 60, "{}"},
      {std::vector<int>(10, 7), 12, "[7,7,7,7,..."},
      {std::string(1000, 'a'), 8, "\"aaaa..."},
      {nlohmann::json("ééééé"), 6, "\"é..."},  // never cut inside a UTF-8 sequence
      {Nested(200'000), 10, "[[[[[[[..."},
  };
  for (const Case& c : cases) EXPECT_EQ(DescribeJson(c.value, c.maxChars), c.text);
  // ordered_json keeps z before a, where plain json would sort the keys.
  EXPECT_EQ(DescribeJson(nlohmann::ordered_json::parse(R"({"z": 1, "a": 2})")), R"({"z":1,"a":2})");
  EXPECT_EQ(DescribeJson(nlohmann::json(std::vector<int>(100'000, 7))).size(), 60u);
}

}  // namespace
}  // namespace Engine

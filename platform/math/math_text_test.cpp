/*
 * Checks the fixed-decimal number writer, first by direct calls on finite and non-finite floats,
 * then through Vector3's ToString while the process runs under a comma-decimal locale.
 */
#include "platform/math/math_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/math/vector3.h"

namespace Engine {
namespace {

TEST(MathTextTest, FixedRoundsSevenDigitsHalfAwayFromZero) {
  struct Case {
    float value;
    int decimals;
    const char* text;
  };
  // 9.999f has digits 9999000, is cut to 999 and carries to 1000, giving "10.00". 0.0005f keeps no
  // digits at all, yet its leading 5 still rounds up to "0.001".
  const Case cases[] = {
      {1.0f, 2, "1.00"},
      {0.125f, 2, "0.13"},
      {-0.125f, 2, "-0.13"},
      {1.005f, 2, "1.01"},
      {2.675f, 2, "2.68"},
      {-0.001f, 2, "0.00"},
      {-0.0f, 2, "0.00"},
      {0.0f, 0, "0"},
      {9.999f, 2, "10.00"},
      {99.995f, 2, "100.00"},
      {1234567.0f, 2, "1234567.00"},
      {123456789.0f, 1, "123456800.0"},
      {0.5f, 0, "1"},
      {1.5f, 0, "2"},
      {-2.5f, 0, "-3"},
      {1e-7f, 3, "0.000"},
      {0.0005f, 3, "0.001"},
      {3.14159274f, 5, "3.14159"},
      {0.1f, 9, "0.100000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(MathText::Fixed(c.value, c.decimals), c.text) << c.value;
}

TEST(MathTextTest, FixedWritesNonFiniteValuesByName) {
  EXPECT_EQ(MathText::Fixed(std::numeric_limits<float>::quiet_NaN(), 2), "NaN");
  EXPECT_EQ(MathText::Fixed(Mathf::Infinity, 2), "Infinity");
  EXPECT_EQ(MathText::Fixed(Mathf::NegativeInfinity, 2), "-Infinity");
}

TEST(MathTextTest, TextIgnoresACommaDecimalProcessLocale) {
  // A null locale argument only queries. The name is copied because a later setlocale call may
  // overwrite the returned storage.
  std::string previous = std::setlocale(LC_ALL, nullptr);
  // A failed call leaves the locale unchanged, so stopping here needs no restore.
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "generate it: localedef -i de_DE -f UTF-8 de_DE.UTF-8";
  std::string text = Vector3(1.5f, -2.25f, 1000.0f).ToString();
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(text, "(1.50, -2.25, 1000.00)");
}

}  // namespace
}  // namespace Engine

/*
 * Pins the number formatting and parsing functions to literal expected strings and values, mostly
 * through a table of cases and one loop. The earlier tests use the invariant forms in both
 * directions, and the last two pass a German and an English culture instead. Try-style parses are
 * often compared as whole optionals, so a rejected text and a parsed zero are different outcomes.
 * One test switches the process-wide C locale and puts it back, so it must not run beside other
 * threads that depend on the locale.
 */
#include "platform/text/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/engine/errors.h"
#include "platform/text/culture_info.h"

namespace Engine::Text {
namespace {

// The rows sit on both sides of the notation switch. 1234567 has decimal exponent 6, below the
// precision of 7, and stays fixed, while 12345678 has exponent 7 and becomes 1.234568E+07 with its
// last digit rounded. At the small end 0.0001 (exponent -4) stays fixed and 0.00001 (exponent -5)
// does not.
TEST(NumberText, FloatGeneralFormWithSevenDigits) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {1.5f, "1.5"},
      {0.1f, "0.1"},
      {1e-7f, "1E-07"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {1234567.0f, "1234567"},
      {12345678.0f, "1.234568E+07"},
      {-2.5f, "-2.5"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {3.14159274f, "3.141593"},
      {100.0f, "100"},
      {1e20f, "1E+20"},
      {std::numeric_limits<float>::max(), "3.402823E+38"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.value), c.text) << c.text;
}

// Fifteen digits hide binary noise: 0.1 + 0.2 is stored as about 0.30000000000000004 and must
// print as 0.3. 1234567890123456 has sixteen digits, so it is rounded and moves to exponent
// notation.
TEST(NumberText, DoubleGeneralFormWithFifteenDigits) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {1.5, "1.5"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3.0, "0.333333333333333"},
      {123456789012345.0, "123456789012345"},
      {1234567890123456.0, "1.23456789012346E+15"},
      {-1e-300, "-1E-300"},
      {-0.0, "-0"},
      {1e100, "1E+100"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDouble(c.value), c.text) << c.text;
}

TEST(NumberText, NonFiniteValuesUseTheInvariantSymbols) {
  EXPECT_EQ(FormatFloat(std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(FormatFloat(std::numeric_limits<float>::infinity()), "Infinity");
  EXPECT_EQ(FormatDouble(-std::numeric_limits<double>::infinity()), "-Infinity");
  // NaN compares unequal even to itself, so equality cannot be used here.
  EXPECT_TRUE(std::isnan(*TryParseDouble("NaN")));
  EXPECT_EQ(*TryParseFloat("Infinity"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(*TryParseDouble("-Infinity"), -std::numeric_limits<double>::infinity());
  // The symbol is matched without regard to case, and the surrounding blanks are skipped as for
  // digits.
  EXPECT_EQ(*TryParseDouble(" infinity "), std::numeric_limits<double>::infinity());
}

// Seven digits cannot identify every float, so the value read back may differ slightly from the
// original. What has to be stable is the text: formatting the parsed value must give the same
// string again. The last value is the smallest normal float; its text 1.175494E-38 lies just below
// it and reads back as a subnormal.
TEST(NumberText, FloatTextRoundTripsWithinSevenDigits) {
  for (float value : {1.5f, 0.1f, 1e-7f, -123.456f, 6.02e23f, 1.17549435e-38f}) {
    const std::string text = FormatFloat(value);
    const std::optional<float> back = TryParseFloat(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(FormatFloat(*back), text);
    // Rounding to seven digits moves a value by at most 5e-7 of its size, so a relative bound of
    // 1e-6 holds at any magnitude.
    EXPECT_NEAR(*back, value, std::fabs(value) * 1e-6f) << text;
  }
  const float negativeZero = *TryParseFloat(FormatFloat(-0.0f));
  // -0.0f equals 0.0f in a comparison, so only the sign bit shows that the sign survived.
  EXPECT_TRUE(std::signbit(negativeZero));
}

TEST(NumberText, DoubleTextRoundTripsWithinFifteenDigits) {
  // Fifteen digits give a relative error of at most 5e-15, inside the 1e-14 allowed below. 1e-300
  // and 5e307 bring the test near both ends of the range.
  for (double value : {1.5, 0.1, 2.0 / 3.0, -987654.321, 1e-300, 5e307}) {
    const std::string text = FormatDouble(value);
    const std::optional<double> back = TryParseDouble(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(FormatDouble(*back), text);
    EXPECT_NEAR(*back, value, std::fabs(value) * 1e-14) << text;
  }
  EXPECT_TRUE(std::signbit(*TryParseDouble("-0")));
}

TEST(NumberText, InvariantParseAcceptsTheEngineSyntax) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // Overflow is not a failed parse: 1e400 is beyond the largest double, about 1.8e308, and yields
  // infinity, whereas malformed text yields nothing. A missing digit is allowed on one side of the
  // decimal point but not on both.
  const Case cases[] = {
      {"1.5", 1.5},
      {"  -1.5\t", -1.5},
      {"+2", 2.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"1e3", 1000.0},
      {"1.5E-2", 0.015},
      {"2e+2", 200.0},
      {"1,234.5", 1234.5},  // group separators in the integer part
      {"1e400", std::numeric_limits<double>::infinity()},
      {"-1e400", -std::numeric_limits<double>::infinity()},
      {"1e-400", 0.0},
      {"", std::nullopt},
      {" ", std::nullopt},
      {".", std::nullopt},
      {"abc", std::nullopt},
      {"1.5x", std::nullopt},
      {"1e", std::nullopt},
      {",5", std::nullopt},  // a group separator needs a digit before it
      {"1.2.3", std::nullopt},
      {"1 5", std::nullopt},
      {"--1", std::nullopt},
      {"1-", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(TryParseDouble(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberText, IntegerParseRejectsFractionsAndOverflow) {
  struct Case {
    const char* text;
    std::optional<int64_t> asInt64;
    std::optional<int32_t> asInt32;
  };
  // The integer style has no decimal point, group separator or exponent, so 12.0, 1,000 and 1e3
  // are refused even though their values are whole. The long rows lie at and just past the limits:
  // 2147483648 fits only 64 bits, while -2147483648 is still a valid 32-bit value.
  const Case cases[] = {
      {"42", 42, 42},
      {" 42 ", 42, 42},
      {"-17", -17, -17},
      {"+7", 7, 7},
      {"007", 7, 7},
      {"12.0", std::nullopt, std::nullopt},
      {"1,000", std::nullopt, std::nullopt},
      {"2147483647", 2147483647, 2147483647},
      {"2147483648", 2147483648LL, std::nullopt},
      {"-2147483648", -2147483648LL, INT32_MIN},
      {"9223372036854775807", INT64_MAX, std::nullopt},
      {"9223372036854775808", std::nullopt, std::nullopt},
      {"-9223372036854775808", INT64_MIN, std::nullopt},
      {"99999999999999999999999", std::nullopt, std::nullopt},
      {"1e3", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TryParseInt64(c.text), c.asInt64) << c.text;
    EXPECT_EQ(TryParseInt32(c.text), c.asInt32) << c.text;
  }
  // This value has no positive counterpart in 64 bits, so a formatter that negated it first would
  // overflow.
  EXPECT_EQ(FormatInt64(INT64_MIN), "-9223372036854775808");
}

TEST(NumberText, ThrowingParseNamesTheText) {
  EXPECT_EQ(ParseDouble("2.25"), 2.25);
  // The exception is caught by hand because its message is checked too; FAIL covers the case where
  // nothing is thrown.
  try {
    ParseInt32("12abc");
    FAIL() << "no error";
  } catch (const FormatError& error) {
    EXPECT_NE(std::strstr(error.what(), "12abc"), nullptr);
  }
  EXPECT_THROW(ParseFloat("one"), FormatError);
  // One above INT64_MAX: out of range raises the same error type as malformed text.
  EXPECT_THROW(ParseInt64("9223372036854775808"), FormatError);
}

// The invariant forms must not follow the process locale, whose decimal separator may be ",".
TEST(NumberText, InvariantFormsIgnoreTheProcessLocale) {
  // The string setlocale returns may be overwritten by a later call, so it is copied before the
  // locale changes.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // A failed setlocale leaves the locale as it was, so leaving the test here needs no restore.
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "the locale de_DE.UTF-8 is missing; generate it with: localedef -i de_DE -f UTF-8 de_DE.UTF-8";
  // These checks are non-fatal, so a mismatch still lets the test reach the restore at its end.
  EXPECT_EQ(FormatFloat(1.5f), "1.5");
  EXPECT_EQ(FormatDouble(1234.25), "1234.25");
  EXPECT_EQ(TryParseDouble("1.5"), 1.5);
  EXPECT_EQ(TryParseFloat("0.25"), 0.25f);
  EXPECT_EQ(TryParseDouble("1,5"), 15.0);  // "," stays the invariant group separator
  EXPECT_EQ(FormatFixed(2.5, 1, CultureInfo::InvariantCulture()), "2.5");
  std::setlocale(LC_ALL, previous.c_str());
}

TEST(NumberText, CultureParseUsesItsSeparators) {
  const CultureInfo& de = *CultureInfo::Find("de-DE");
  const CultureInfo& en = *CultureInfo::Find("en-US");
  struct Case {
    const CultureInfo* culture;
    const char* text;
    std::optional<double> value;
  };
  // The same text changes meaning with the culture: "1,5" is 1.5 in German and 15 in English.
  // "1,2,3" fails in German because a number has only one decimal separator.
  const Case cases[] = {
      {&de, "1,5", 1.5},
      {&de, "1.5", 15.0},  // "." groups digits in German
      {&de, "1.234,5", 1234.5},
      {&de, "-0,25", -0.25},
      {&de, "1,5e3", 1500.0},
      {&de, "\u221E", std::numeric_limits<double>::infinity()},
      {&de, "-\u221E", -std::numeric_limits<double>::infinity()},
      {&de, "1,2,3", std::nullopt},
      {&en, "1,5", 15.0},
      {&en, "1.5", 1.5},
      {&en, "1,234.5", 1234.5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TryParseDouble(c.text, *c.culture), c.value) << c.culture->Name() << " " << c.text;
  EXPECT_EQ(TryParseFloat("1,5", de), 1.5f);
  EXPECT_EQ(TryParseInt32(" -12 ", de), -12);
}

TEST(NumberText, CultureFormatsUseItsSeparators) {
  const CultureInfo& de = *CultureInfo::Find("de-DE");
  const CultureInfo& en = *CultureInfo::Find("en-US");
  struct Case {
    const CultureInfo* culture;
    double value;
    int decimals;
    const char* number;  // with group separators
    const char* fixed;
  };
  // 1234567.25 is exact in binary, so it is a true tie and must go up to .3. The double nearest
  // 1.005 is slightly below it, yet 1.01 is expected, which rules out rounding the exact binary
  // value. 999999.7 carries into a new digit and so needs a second separator.
  const Case cases[] = {
      {&en, 1234567.25, 1, "1,234,567.3", "1234567.3"},
      {&de, 1234567.25, 1, "1.234.567,3", "1234567,3"},
      {&en, 999999.7, 0, "1,000,000", "1000000"},
      {&en, 999.9, 1, "999.9", "999.9"},
      {&en, 2.5, 0, "3", "3"},  // halves away from zero
      {&en, -2.5, 0, "-3", "-3"},
      {&en, 1.005, 2, "1.01", "1.01"},
      {&en, 0.4, 0, "0", "0"},
      {&en, -0.4, 0, "0", "0"},  // no "-0" once rounded away
      {&en, 1.5e66 / 1e63, 0, "1,500", "1500"},
      {&en, 0.0001, 2, "0.00", "0.00"},
      {&en, 123, 3, "123.000", "123.000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.decimals, *c.culture), c.number) << c.value;
    EXPECT_EQ(FormatFixed(c.value, c.decimals, *c.culture), c.fixed) << c.value;
  }
  EXPECT_EQ(FormatGeneral(1.5, 7, de), "1,5");
  // There is no decimal separator in this result, so the German text equals the invariant one.
  EXPECT_EQ(FormatGeneral(1e-7, 7, de), "1E-07");
  EXPECT_EQ(FormatGeneral(std::numeric_limits<double>::infinity(), 7, de), "\u221E");
}

}  // namespace
}  // namespace Engine::Text

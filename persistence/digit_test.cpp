/*
 * Checks number shortening through Digit::Format and the DoubleExtension wrapper, under fixed
 * cultures so that separators are predictable. Case tables cover unit choice, the cap, a negative
 * number and values past the last unit. Further tests pin the table contents, the dependence on
 * the culture and the empty-table error.
 */
#include "persistence/digit.h"

#include <gtest/gtest.h>

#include "persistence/double_extension.h"
#include "platform/engine/errors.h"
#include "platform/text/culture_info.h"

namespace {

class DigitTest : public ::testing::Test {
 protected:
  // A culture with "," as group and "." as decimal separator.
  Engine::ScopedCulture culture_{*Engine::CultureInfo::Find("en-US")};
};

// 999999.7 stays in the first unit, whose text has no decimals, so it rounds up to 1,000,000
// instead of turning into "1.0M".
TEST_F(DigitTest, EnglishUnitsShortenAndCapBelowTheNextUnit) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {999999, "999,999"},
      {1234567, "1.2M"},
      {999999999, "999.9M"},
      {999999.7, "1,000,000"},
      {-2500000, "-2.5M"},
      {0.4, "0"},
      {0, "0"},
      {1000, "1,000"},
      {1e9, "1.0B"},
      {1.5e66, "1,500v"},
      {1e63, "1v"},
      {2.5e12, "2.5t"},
      {123456789012345.0, "123.5t"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DoubleExtension::ToBigNumber(c.value), c.text) << c.value;
    EXPECT_EQ(Digit::Format(c.value), c.text) << c.value;
  }
}

// 99,999,999 is 9,999.9999万 and the cap cuts it to 9,999.9; 3e52 lies past the last unit, 10^48,
// so it prints as 30,000 of it.
TEST_F(DigitTest, ChineseMyriadUnits) {
  struct Case {
    double value;
    const std::vector<Digit>& digits;
    const char* text;
  } cases[] = {
      {12345, Digit::DIGITS_CN, "1.2万"},     {9999, Digit::DIGITS_CN, "9,999"},
      {123456789, Digit::DIGITS_CN, "1.2亿"}, {99999999, Digit::DIGITS_CN, "9,999.9万"},
      {12345, Digit::DIGITS_CT, "1.2萬"},     {1.5e8, Digit::DIGITS_CT, "1.5億"},
      {3e48, Digit::DIGITS_CT, "3極"},        {3e52, Digit::DIGITS_CN, "30,000极"},
  };
  for (const Case& c : cases) EXPECT_EQ(DoubleExtension::ToBigNumber(c.value, c.digits), c.text) << c.value;
}

TEST_F(DigitTest, TablesHoldTheirUnits) {
  EXPECT_EQ(Digit::DIGITS_EN.size(), 21u);
  EXPECT_EQ(Digit::DIGITS_CN.size(), 13u);
  EXPECT_EQ(Digit::DIGITS_CT.size(), 13u);
  // Compares addresses: DIGITS must be the same object, not an equal copy.
  EXPECT_EQ(&Digit::DIGITS, &Digit::DIGITS_EN);
  EXPECT_EQ(Digit::DIGITS_EN[0].symbol, "");
  EXPECT_EQ(Digit::DIGITS_EN[0].unit, 1);
  EXPECT_EQ(Digit::DIGITS_EN[14].name, "Quattuordecillion");
  EXPECT_EQ(Digit::DIGITS_EN[14].symbol, "Qt");
  EXPECT_EQ(Digit::DIGITS_EN[14].place, 45);
  EXPECT_EQ(Digit::DIGITS_CN[1].symbol, "万");
  EXPECT_EQ(Digit::DIGITS_CN[1].name, "万");
  EXPECT_EQ(Digit::DIGITS_CT[3].symbol, "兆");
  EXPECT_DOUBLE_EQ(Digit("x", 12).unit, 1e12);
}

TEST_F(DigitTest, FollowsTheCurrentCultureAndRejectsAnEmptyTable) {
  {
    Engine::ScopedCulture german(*Engine::CultureInfo::Find("de-DE"));
    EXPECT_EQ(DoubleExtension::ToBigNumber(1234567), "1,2M");
    EXPECT_EQ(DoubleExtension::ToBigNumber(999999), "999.999");
  }
  EXPECT_THROW(Digit::Format(1, {}), Engine::ArgumentError);
  // Expects commas again, so en-US must be back once the German block has ended. A one-entry table
  // skips the unit search.
  EXPECT_EQ(Digit::Format(5e6, {Digit("", 0)}), "5,000,000");
}

}  // namespace

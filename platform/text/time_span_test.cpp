/*
 * Tests TimeSpan through its public interface: formatting, strict parsing, culture-dependent
 * fractions, factories, components and arithmetic. The parsing and formatting tests walk tables of
 * text and tick counts, where nullopt marks text that must be refused. A tick is 100 ns here, so
 * 1.5 seconds is 15,000,000 ticks. Range errors are expected as ArgumentError, while text that
 * TryParse refuses with nullopt makes Parse throw FormatError.
 */
#include "platform/text/time_span.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/errors.h"
#include "platform/text/culture_info.h"

namespace Engine {
namespace {

constexpr int64_t kSecond = TimeSpan::TicksPerSecond;

// The fraction, when present, has all seven digits: half a second is 5,000,000 ticks and prints as
// ".5000000". The sign covers the whole text, days and fraction included.
TEST(TimeSpan, ConstantFormShowsDaysAndFractionOnlyWhenPresent) {
  struct Case {
    int64_t ticks;
    const char* text;
  };
  const Case cases[] = {
      {0, "00:00:00"},
      {kSecond, "00:00:01"},
      {-kSecond, "-00:00:01"},
      {TimeSpan::TicksPerDay + 2 * TimeSpan::TicksPerHour + 3 * TimeSpan::TicksPerMinute + 4 * kSecond +
           5'000'000,
       "1.02:03:04.5000000"},
      {-(3 * TimeSpan::TicksPerDay + 1), "-3.00:00:00.0000001"},
      {23 * TimeSpan::TicksPerHour + 59 * TimeSpan::TicksPerMinute + 59 * kSecond, "23:59:59"},
      {INT64_MAX, "10675199.02:48:05.4775807"},
      {INT64_MIN, "-10675199.02:48:05.4775808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeSpan(c.ticks).ToString(), c.text);
    // INT64_MIN is checked for formatting only, as its magnitude is one tick more than INT64_MAX
    // can hold.
    if (c.ticks != INT64_MIN) {
      EXPECT_EQ(TimeSpan::TryParse(c.text), TimeSpan(c.ticks)) << c.text;
    }
  }
}

// A lone number means days, and two fields mean hours and minutes. "1:2:3" is 3600 + 120 + 3 =
// 3723 seconds. "10675200" fails because the largest span holds 10675199 whole days.
TEST(TimeSpan, ParseAcceptsTheEngineForms) {
  struct Case {
    const char* text;
    std::optional<int64_t> ticks;
  };
  const Case cases[] = {
      {"5", 5 * TimeSpan::TicksPerDay},
      {"-2", -2 * TimeSpan::TicksPerDay},
      {"01:30", 90 * TimeSpan::TicksPerMinute},
      {"1:2:3", 3723 * kSecond},
      {" 01:02:03 ", 3723 * kSecond},
      {"2.01:00:00", 49 * TimeSpan::TicksPerHour},
      {"2.01:00", 49 * TimeSpan::TicksPerHour},
      {"2:01:00:00", 49 * TimeSpan::TicksPerHour},
      {"00:00:00.5", kSecond / 2},
      {"00:00:00.1234567", 1'234'567},
      {"-1.00:00:01.25", -(TimeSpan::TicksPerDay + kSecond + kSecond / 4)},
      {"24:00:00", std::nullopt},
      {"00:60:00", std::nullopt},
      {"00:00:60", std::nullopt},
      {"00:00:00.12345678", std::nullopt},
      {"00:00:00.", std::nullopt},
      {"1.5", std::nullopt},
      {"1:", std::nullopt},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"01:02:03x", std::nullopt},
      {"10675200", std::nullopt},
      {"00:00,5", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<TimeSpan> span = TimeSpan::TryParse(c.text);
    EXPECT_EQ(span.has_value(), c.ticks.has_value()) << c.text;
    // EXPECT_EQ does not stop the test on a mismatch, so both optionals are checked before they
    // are dereferenced.
    if (span && c.ticks) {
      EXPECT_EQ(span->Ticks(), *c.ticks) << c.text;
    }
  }
  EXPECT_THROW(TimeSpan::Parse("nope"), FormatError);
}

TEST(TimeSpan, CultureParseAcceptsItsDecimalSeparatorForTheFraction) {
  const CultureInfo& de = *CultureInfo::Find("de-DE");
  // The German comma is accepted in addition to the point, and without a culture the comma is
  // refused.
  EXPECT_EQ(TimeSpan::TryParse("00:00:01,5", de), TimeSpan(kSecond * 3 / 2));
  EXPECT_EQ(TimeSpan::TryParse("00:00:01.5", de), TimeSpan(kSecond * 3 / 2));
  EXPECT_FALSE(TimeSpan::TryParse("00:00:01,5"));
}

TEST(TimeSpan, FactoriesComponentsAndArithmetic) {
  EXPECT_EQ(TimeSpan::FromSeconds(1.5).Ticks(), 15'000'000);
  EXPECT_EQ(TimeSpan::FromSeconds(0.0004).Ticks(), 0);  // nearest millisecond
  EXPECT_EQ(TimeSpan::FromMinutes(-1.5).TotalSeconds(), -90.0);
  EXPECT_EQ(TimeSpan::FromDays(1).TotalHours(), 24.0);
  const TimeSpan span = TimeSpan::FromParts(1, 2, 3, 4, 5);
  EXPECT_EQ(span.Days(), 1);
  EXPECT_EQ(span.Hours(), 2);
  EXPECT_EQ(span.Minutes(), 3);
  EXPECT_EQ(span.Seconds(), 4);
  EXPECT_EQ(span.Milliseconds(), 5);
  // Negating a span negates its components too, so hours go from 2 to -2.
  EXPECT_EQ((-span).Hours(), -2);
  EXPECT_EQ((span - span), TimeSpan::Zero());
  EXPECT_LT(-span, span);
  EXPECT_EQ((-span).Duration(), span);
  EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), ArgumentError);
  // The smallest value has no positive counterpart in 64 bits, so negating it must throw instead
  // of wrapping.
  EXPECT_THROW(TimeSpan::MinValue().Negate(), ArgumentError);
  EXPECT_THROW(TimeSpan::FromSeconds(1e300), ArgumentError);
  EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), ArgumentError);
}

}  // namespace
}  // namespace Engine

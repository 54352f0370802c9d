/*
 * Pins down how DateTime computes calendar parts, reads and writes text, converts between zones
 * and does arithmetic, using literal dates whose answers can be worked out by hand. The fixture
 * installs a clock at 08:30 universal time on 1 May 2024 and a zone two hours ahead, and tests
 * that need another instant or offset change these midway. Because equality of DateTime looks at
 * ticks alone, kinds are asserted separately wherever they matter.
 */
#include "platform/text/date_time.h"

#include <gtest/gtest.h>

#include "platform/engine/errors.h"
#include "platform/text/culture_info.h"

namespace Engine {
namespace {

// Every test runs with a fixed clock and a fixed zone, and restores the system ones after.
class DateTimeTest : public ::testing::Test {
 protected:
  // The clock function reads the member at each call, so a test moves time just by assigning to
  // utcNow_, without installing a new clock.
  void SetUp() override {
    DateTime::SetClock([this] { return utcNow_; });
    UseOffset(TimeSpan::FromHours(2));
  }
  void TearDown() override {
    // The installed clock holds a pointer to this fixture, which is destroyed after the test, so
    // it has to be removed here before the pointer dangles.
    DateTime::SetClock({});
    DateTime::SetTimeZone({});
  }
  void UseOffset(TimeSpan offset) {
    // The offset is captured by value because the function outlives this call. It ignores the
    // instant it is asked about, so the zone has no daylight saving and January and May get the
    // same offset.
    DateTime::SetTimeZone([offset](int64_t) { return offset; });
  }

  int64_t utcNow_ = DateTime(2024, 5, 1, 8, 30, 0, 0, DateTimeKind::Utc).Ticks();
};

TEST_F(DateTimeTest, CalendarPartsMatchTheTickCount) {
  const DateTime zero;
  EXPECT_EQ(zero.Ticks(), 0);
  EXPECT_EQ(zero.Year(), 1);
  EXPECT_EQ(zero.Month(), 1);
  EXPECT_EQ(zero.Day(), 1);
  EXPECT_EQ(zero.DayOfWeek(), DayOfWeek::Monday);
  EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
  // Calendar parts stop at whole milliseconds, and one millisecond is 10,000 ticks. The last
  // constructible instant, .9990000, is therefore 9,999 ticks short of the last valid one,
  // .9999999.
  EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks() + 9999, DateTime::MaxTicks);

  struct Case {
    int year, month, day, dayOfYear;
    DayOfWeek dayOfWeek;
  };
  // The rows straddle the leap rules: 1 March is day 31+29+1 = 61 in 2000, which is divisible by
  // 400, but day 60 in 1900, a century year without a leap day.
  const Case cases[] = {
      {2024, 2, 29, 60, DayOfWeek::Thursday}, {2024, 12, 31, 366, DayOfWeek::Tuesday},
      {2023, 12, 31, 365, DayOfWeek::Sunday}, {2000, 3, 1, 61, DayOfWeek::Wednesday},
      {1900, 3, 1, 60, DayOfWeek::Thursday},  {2400, 12, 31, 366, DayOfWeek::Sunday},
  };
  for (const Case& c : cases) {
    const DateTime d(c.year, c.month, c.day, 13, 14, 15, 16);
    EXPECT_EQ(d.Year(), c.year);
    EXPECT_EQ(d.Month(), c.month);
    EXPECT_EQ(d.Day(), c.day);
    EXPECT_EQ(d.DayOfYear(), c.dayOfYear);
    EXPECT_EQ(d.DayOfWeek(), c.dayOfWeek) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(d.Hour(), 13);
    EXPECT_EQ(d.Minute(), 14);
    EXPECT_EQ(d.Second(), 15);
    EXPECT_EQ(d.Millisecond(), 16);
    EXPECT_EQ(d.Date(), DateTime(c.year, c.month, c.day));
  }
  EXPECT_THROW(DateTime(2023, 2, 29), ArgumentError);
  EXPECT_THROW(DateTime(2024, 13, 1), ArgumentError);
  EXPECT_THROW(DateTime(-1), ArgumentError);
}

TEST_F(DateTimeTest, RoundTripTextKeepsTheKind) {
  const DateTime utc(2024, 5, 1, 8, 30, 0, 0, DateTimeKind::Utc);
  const DateTime local(2024, 5, 1, 10, 30, 0, 0, DateTimeKind::Local);
  // The constructor takes nothing finer than milliseconds, so all seven fraction digits can only
  // be filled by adding ticks.
  const DateTime unspecified = DateTime(2024, 5, 1, 8, 30, 0, 0).AddTicks(1234567);
  struct Case {
    DateTime value;
    const char* text;
  };
  const Case cases[] = {
      {utc, "2024-05-01T08:30:00.0000000Z"},
      {local, "2024-05-01T10:30:00.0000000+02:00"},
      {unspecified, "2024-05-01T08:30:00.1234567"},
      {DateTime(), "0001-01-01T00:00:00.0000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.ToRoundTripString(), c.text);
    // Reading the local row back converts 10:30+02:00 to 08:30 universal and then by the fixture's
    // offset to 10:30 again, so the ticks match only while the zone stays at two hours.
    const DateTime back = DateTime::ParseRoundTrip(c.text);
    EXPECT_EQ(back.Ticks(), c.value.Ticks()) << c.text;
    EXPECT_EQ(back.Kind(), c.value.Kind()) << c.text;
  }
}

TEST_F(DateTimeTest, OffsetTextIsConvertedToLocalTime) {
  UseOffset(TimeSpan::FromHours(-5));
  // 10:30 at +02:00 is 08:30 universal, which is 03:30 in a zone five hours behind. The offset
  // written in the text is not kept: formatting afterwards shows the local -05:00.
  const DateTime d = DateTime::ParseRoundTrip("2024-05-01T10:30:00.0000000+02:00");
  EXPECT_EQ(d.Kind(), DateTimeKind::Local);
  EXPECT_EQ(d, DateTime(2024, 5, 1, 3, 30, 0));
  EXPECT_EQ(d.ToRoundTripString(), "2024-05-01T03:30:00.0000000-05:00");
  EXPECT_EQ(DateTime::ParseRoundTrip("2024-05-01T08:30:00+0530").ToUniversalTime(),
            DateTime(2024, 5, 1, 3, 0, 0));
  // 330 minutes is 5:30, which covers an offset with a minutes part.
  UseOffset(TimeSpan::FromMinutes(330));
  EXPECT_EQ(DateTime(2024, 5, 1, 0, 0, 0, 0, DateTimeKind::Local).ToRoundTripString(),
            "2024-05-01T00:00:00.0000000+05:30");
}

TEST_F(DateTimeTest, RoundTripParseRejectsMalformedText) {
  for (const char* text : {"", "2024-5-1", "2024-02-30T00:00:00", "2024-05-01T25:00:00",
                           "2024-05-01T08:30:00.Z", "2024-05-01T08:30:00.12345678Z",
                           "2024-05-01T08:30:00Zjunk", "yesterday", "0001-01-01T00:00:00+01:00"}) {
    // The last text is well formed, but its universal time is one hour before tick 0, so it must
    // be refused on range. Others fail on a point without digits, an eighth fraction digit or
    // trailing characters.
    EXPECT_FALSE(DateTime::TryParseRoundTrip(text)) << text;
  }
  EXPECT_THROW(DateTime::ParseRoundTrip("not a date"), FormatError);
  EXPECT_EQ(DateTime::ParseRoundTrip(" 2024-05-01 ").Kind(), DateTimeKind::Unspecified);
  EXPECT_EQ(DateTime::ParseRoundTrip("2024-05-01T08:30Z"), DateTime(2024, 5, 1, 8, 30, 0));
}

TEST_F(DateTimeTest, ClockAndZoneAreInjected) {
  EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(DateTime::UtcNow(), DateTime(2024, 5, 1, 8, 30, 0));
  EXPECT_EQ(DateTime::Now(), DateTime(2024, 5, 1, 10, 30, 0));
  EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
  // 23:00 universal is 01:00 on the next day at +02:00, so Today must follow the local date, not
  // the universal one.
  utcNow_ = DateTime(2024, 5, 1, 23, 0, 0).Ticks();
  EXPECT_EQ(DateTime::Today(), DateTime(2024, 5, 2));
  const DateTime local = DateTime::Now();
  EXPECT_EQ(local.ToUniversalTime(), DateTime::UtcNow());
  EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
  // An unspecified time is taken as local by ToUniversalTime and as universal by ToLocalTime.
  const DateTime unspecified(2024, 1, 1, 12, 0, 0);
  EXPECT_EQ(unspecified.ToUniversalTime(), DateTime(2024, 1, 1, 10, 0, 0));
  EXPECT_EQ(unspecified.ToLocalTime(), DateTime(2024, 1, 1, 14, 0, 0));
}

TEST_F(DateTimeTest, ArithmeticAndComparison) {
  const DateTime d(2024, 1, 31, 12, 0, 0, 0, DateTimeKind::Utc);
  // 31 January plus one month has no 31st to land on and is clamped to 29 February, as 2024 is a
  // leap year.
  EXPECT_EQ(d.AddMonths(1), DateTime(2024, 2, 29, 12, 0, 0));
  EXPECT_EQ(d.AddMonths(1).Kind(), DateTimeKind::Utc);
  EXPECT_EQ(d.AddYears(-1), DateTime(2023, 1, 31, 12, 0, 0));
  EXPECT_EQ(d.AddDays(1.5), DateTime(2024, 2, 2, 0, 0, 0));
  EXPECT_EQ(d + TimeSpan::FromHours(12), DateTime(2024, 2, 1));
  EXPECT_EQ((DateTime(2024, 3, 1) - DateTime(2024, 2, 1)).TotalDays(), 29.0);
  EXPECT_EQ(DateTime(2024, 3, 1) - TimeSpan::FromDays(1), DateTime(2024, 2, 29));
  // Comparison ignores the kind.
  EXPECT_EQ(DateTime(5, DateTimeKind::Utc), DateTime(5, DateTimeKind::Local));
  EXPECT_LT(DateTime(4), DateTime(5, DateTimeKind::Utc));
  EXPECT_THROW(DateTime().AddTicks(-1), ArgumentError);
  EXPECT_THROW(DateTime::MaxValue().AddSeconds(1), ArgumentError);
  // One month after December 9999 would fall in year 10000, past the last valid tick.
  EXPECT_THROW(DateTime(9999, 12, 1).AddMonths(1), ArgumentError);
}

TEST_F(DateTimeTest, GeneralFormFollowsTheCulture) {
  const DateTime d(2024, 5, 1, 8, 30, 5);
  EXPECT_EQ(d.ToString(CultureInfo::InvariantCulture()), "05/01/2024 08:30:05");
  EXPECT_EQ(d.ToString(*CultureInfo::Find("de-DE")), "01.05.2024 08:30:05");
  // Twelve hours later is 20:30:05, which a 12-hour pattern shows as 8:30:05 PM.
  EXPECT_EQ(d.AddHours(12).ToString(*CultureInfo::Find("en-US")), "5/1/2024 8:30:05 PM");
  EXPECT_EQ(d.ToString(*CultureInfo::Find("zh-CN")), "2024/5/1 8:30:05");
  {
    // The current culture is German only inside this block. The assertion after it expects the
    // invariant form again, so it relies both on the scope restoring the culture and on the test
    // starting under the invariant one.
    ScopedCulture german(*CultureInfo::Find("de-DE"));
    EXPECT_EQ(d.ToString(), "01.05.2024 08:30:05");
  }
  EXPECT_EQ(d.ToString(), "05/01/2024 08:30:05");
}

TEST_F(DateTimeTest, GeneralParseUnderACulture) {
  const CultureInfo& invariant = CultureInfo::InvariantCulture();
  const CultureInfo& de = *CultureInfo::Find("de-DE");
  const CultureInfo& en = *CultureInfo::Find("en-US");
  struct Case {
    const CultureInfo* culture;
    const char* text;
    // An empty value means that the text must be refused.
    std::optional<DateTime> value;
  };
  // The same digits change meaning with the culture: 13/01/2024 fails under the invariant one
  // because the month comes first. The row with only a time expects 1 May, the local date of the
  // fixed clock, at 8.5 hours past midnight.
  const Case cases[] = {
      {&invariant, "05/01/2024 08:30:05", DateTime(2024, 5, 1, 8, 30, 5)},
      {&invariant, "5/1/2024", DateTime(2024, 5, 1)},
      {&de, "01.05.2024 08:30:05", DateTime(2024, 5, 1, 8, 30, 5)},
      {&de, "1.5.24", DateTime(2024, 5, 1)},
      {&de, "01.05.2024 08:30:05,5", DateTime(2024, 5, 1, 8, 30, 5).AddMilliseconds(500)},
      {&en, "5/1/2024 8:30:05 PM", DateTime(2024, 5, 1, 20, 30, 5)},
      {&en, "5/1/2024 12:00 am", DateTime(2024, 5, 1)},
      {&en, "2024-05-01T08:30:00Z", DateTime(2024, 5, 1, 8, 30, 0)},
      {&invariant, "08:30", DateTime(2024, 5, 1, 10, 30, 0).Date().AddHours(8.5)},  // today, local
      {&invariant, "13/01/2024", std::nullopt},
      {&de, "31.02.2024", std::nullopt},
      {&en, "13:00 PM", std::nullopt},
      {&invariant, "", std::nullopt},
      {&invariant, "soon", std::nullopt},
      {&invariant, "05/01/2024 08:30:05 junk", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DateTime::TryParse(c.text, *c.culture), c.value) << c.text;
  EXPECT_EQ(DateTime::TryParse("2024-05-01T08:30:00Z")->Kind(), DateTimeKind::Utc);
}

}  // namespace
}  // namespace Engine

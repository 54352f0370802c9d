// A date and time in ticks of 100 ns since 0001-01-01T00:00:00, with a kind (universal, local
// or unspecified), as the engine counts it. Preference values store it in the round-trip "o"
// form. `Now`/`UtcNow` read an injectable clock and local offsets an injectable time zone, so
// tests fix both.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/time_span.h"

namespace Engine {

class CultureInfo;

// Numbers match the engine's kinds.
enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
 public:
  // Ticks of 0001-01-01 to 1970-01-01, and the last valid tick (9999-12-31T23:59:59.9999999).
  static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;

  // The zero date 0001-01-01T00:00:00, kind unspecified.
  constexpr DateTime() = default;
  // ArgumentError for ticks outside 0..MaxTicks.
  explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // From calendar parts; ArgumentError for a part out of range (month 1-12, day of the month,
  // hour 0-23, minute and second 0-59, millisecond 0-999, year 1-9999).
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
           DateTimeKind kind = DateTimeKind::Unspecified);

  static DateTime MinValue() { return DateTime(); }
  static DateTime MaxValue() { return DateTime(MaxTicks); }

  int64_t Ticks() const { return ticks_; }
  DateTimeKind Kind() const { return kind_; }
  static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind); }

  int Year() const;
  int Month() const;
  int Day() const;
  int DayOfYear() const;
  Engine::DayOfWeek DayOfWeek() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  DateTime Date() const;  // midnight of the same day, same kind
  TimeSpan TimeOfDay() const;

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);  // ArgumentError for a month outside 1-12

  // Arithmetic keeps the kind; ArgumentError when the result leaves the valid range.
  DateTime Add(TimeSpan span) const;
  DateTime AddTicks(int64_t ticks) const;
  DateTime AddDays(double days) const;
  DateTime AddHours(double hours) const;
  DateTime AddMinutes(double minutes) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddMilliseconds(double milliseconds) const;
  DateTime AddMonths(int months) const;  // the day is clamped to the new month's length
  DateTime AddYears(int years) const;
  DateTime operator+(TimeSpan span) const { return Add(span); }
  DateTime operator-(TimeSpan span) const { return Add(-span); }
  TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }

  // Comparison looks at the ticks only, not at the kind, as the engine's does.
  bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
  auto operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

  // Conversions: an unspecified time is taken as local by ToUniversalTime and as universal by
  // ToLocalTime.
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;

  // Clock: UtcNow reads the clock source (by default the system clock); Now is its local time,
  // Today the local date.
  static DateTime UtcNow();
  static DateTime Now();
  static DateTime Today();
  // The source answers the current universal time in ticks. An empty function restores the
  // system clock.
  static void SetClock(std::function<int64_t()> utcTicksNow);

  // Time zone: the offset of local time from universal time at a universal tick count. An empty
  // function restores the process time zone (the system's zone rules).
  static void SetTimeZone(std::function<TimeSpan(int64_t utcTicks)> utcOffsetAt);
  // The local offset at this instant (converted to universal time first when not universal).
  TimeSpan UtcOffset() const;

  // Round-trip "o" form in the invariant culture: "2024-05-01T08:30:00.0000000Z" (universal),
  // "2024-05-01T08:30:00.0000000+02:00" (local, with the offset), no suffix when unspecified.
  std::string ToRoundTripString() const;
  // The ISO 8601 forms, kind kept: yyyy-MM-dd, optionally followed by "T" (or a space) and
  // HH:mm[:ss[.f...]] with one to seven fraction digits, then "Z" (universal), an offset
  // "+hh:mm"/"+hhmm"/"+hh" (converted to local time, kind local) or nothing (unspecified).
  // Surrounding white space is allowed. Nothing for other text or a value out of range.
  static std::optional<DateTime> TryParseRoundTrip(std::string_view text);
  // As TryParseRoundTrip; FormatError naming the text when it does not parse.
  static DateTime ParseRoundTrip(std::string_view text);

  // The general date and time form of a culture ("G"): its short date pattern, a space and its
  // long time pattern ("05/01/2024 08:30:00" invariant, "01.05.2024 08:30:00" in de-DE).
  std::string ToString() const;  // under the current culture
  std::string ToString(const CultureInfo& culture) const;
  // Formats with a pattern of the tokens of DateTimeFormatInfo plus "fffffff" (seven fraction
  // digits) and "zzz" (the local offset "+hh:mm"); other characters are literal.
  std::string Format(std::string_view pattern, const CultureInfo& culture) const;

  // General parse under a culture: the ISO 8601 forms above, or a date in the culture's order
  // with its separator (or "/", "-", "."), a time H:mm[:ss[.f]] with an optional AM/PM designator,
  // or both, date first. A time without a date is on today's date; a date without a time is at
  // midnight. Nothing for other text.
  static std::optional<DateTime> TryParse(std::string_view text);  // current culture
  static std::optional<DateTime> TryParse(std::string_view text, const CultureInfo& culture);

 private:
  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace Engine

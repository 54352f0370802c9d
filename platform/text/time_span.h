// A signed span of time in ticks of 100 ns, as the engine counts it. Stored in preferences in
// its constant text form "[-][d.]hh:mm:ss[.fffffff]".
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class CultureInfo;

class TimeSpan {
 public:
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
  static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
  // Days, hours, minutes, seconds and milliseconds added up; ArgumentError when the sum does not
  // fit the tick range.
  static TimeSpan FromParts(int days, int hours, int minutes, int seconds, int milliseconds = 0);

  static constexpr TimeSpan Zero() { return TimeSpan(0); }
  static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
  static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }

  // Whole-unit constructors; fractional ones round to the nearest millisecond as the engine does.
  // ArgumentError for not-a-number or a value out of range.
  static TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
  static TimeSpan FromDays(double days);
  static TimeSpan FromHours(double hours);
  static TimeSpan FromMinutes(double minutes);
  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromMilliseconds(double milliseconds);

  constexpr int64_t Ticks() const { return ticks_; }
  // Components, each with the span's sign.
  int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
  int Hours() const { return static_cast<int>((ticks_ / TicksPerHour) % 24); }
  int Minutes() const { return static_cast<int>((ticks_ / TicksPerMinute) % 60); }
  int Seconds() const { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
  int Milliseconds() const { return static_cast<int>((ticks_ / TicksPerMillisecond) % 1000); }

  double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
  double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
  double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
  double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
  double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

  TimeSpan Duration() const;  // absolute value; ArgumentError for MinValue
  TimeSpan Negate() const;    // ArgumentError for MinValue

  // Arithmetic raises ArgumentError on overflow of the tick range.
  TimeSpan operator+(TimeSpan other) const;
  TimeSpan operator-(TimeSpan other) const;
  TimeSpan operator-() const { return Negate(); }
  TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
  TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

  constexpr bool operator==(const TimeSpan&) const = default;
  constexpr auto operator<=>(const TimeSpan&) const = default;

  // Constant form: "[-][d.]hh:mm:ss[.fffffff]", days only when non-zero, the seven fraction
  // digits only when the fraction is non-zero ("1.02:03:04.5000000", "-00:00:01").
  std::string ToString() const;

  // The engine's span parse: surrounding white space, an optional "-", then a whole number of
  // days, or [d.]h:m[:s[.f]] or d:h:m:s[.f] with hours 0-23, minutes and seconds 0-59 and one
  // to seven fraction digits. The fraction separator is "." or the culture's decimal separator.
  // Nothing for any other text or a value out of range.
  static std::optional<TimeSpan> TryParse(std::string_view text);
  static std::optional<TimeSpan> TryParse(std::string_view text, const CultureInfo& culture);
  // As TryParse; FormatError naming the text when it does not parse.
  static TimeSpan Parse(std::string_view text);

 private:
  int64_t ticks_ = 0;
};

}  // namespace Engine

/*
 * Builds, combines, prints and parses time spans held as one signed 64-bit count of ticks. Range
 * checks come before each narrowing or negation, so a result that does not fit raises an error, or
 * makes a parse return nothing, instead of wrapping. Parsing goes through a small scanner that
 * consumes the text from the front; the two TryParse overloads differ only in the extra fraction
 * separator they give it, and Parse turns an empty result into an exception.
 */
#include "platform/text/time_span.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/errors.h"
#include "platform/text/culture_info.h"

namespace Engine {

namespace {

// Rounds to the nearest millisecond, halves away from zero, as the engine's span factories do.
TimeSpan Interval(double value, double millisecondsPerUnit, const char* unit) {
  // NaN must be caught first, because both range comparisons below are false for it.
  if (std::isnan(value)) throw ArgumentError(std::string("TimeSpan does not accept NaN ") + unit);
  // The cast below truncates toward zero, so moving half a unit outward rounds: 1.5 ms becomes 2.0
  // and gives 2, and -1.5 ms gives -2.
  const double milliseconds = value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5);
  // The largest whole millisecond count whose ticks fit, 922337203685477. Checking against it
  // before the cast also stops infinities, and it keeps the multiplication below from overflowing.
  constexpr double kLimit = static_cast<double>(INT64_MAX / TimeSpan::TicksPerMillisecond);
  if (milliseconds > kLimit || milliseconds < -kLimit)
    throw ArgumentError("TimeSpan overflowed: " + std::to_string(value) + " " + unit);
  return TimeSpan(static_cast<int64_t>(milliseconds) * TimeSpan::TicksPerMillisecond);
}

bool IsWhite(char c) {
  // The range from tab to carriage return also covers line feed, vertical tab and form feed.
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Expects 0 to 99; the callers pass hours below 24 and minutes or seconds below 60.
void AppendTwo(std::string& out, int64_t value) {
  out.push_back(static_cast<char>('0' + value / 10));
  out.push_back(static_cast<char>('0' + value % 10));
}

// Reads one span from a view that shrinks as parts are taken, so an object serves a single Run. It
// holds views only, and the strings behind them must outlive it. An empty culture separator leaves
// "." as the sole fraction separator.
class SpanScanner {
 public:
  SpanScanner(std::string_view text, std::string_view cultureDecimal)
      : text_(text), decimal_(cultureDecimal) {}

  // The character after the first number decides the form: nothing means days, "." means days
  // before a clock time, ":" means a clock time. So "2" is two days, "1:30" is an hour and a half,
  // and "1:2:3:4" starts with one day.
  std::optional<TimeSpan> Run() {
    while (!text_.empty() && IsWhite(text_.front())) text_.remove_prefix(1);
    while (!text_.empty() && IsWhite(text_.back())) text_.remove_suffix(1);
    // The sign is set aside and applied to the total, so each component is non-negative during the
    // checks.
    const bool negative = Take('-');
    int64_t first;
    if (!Number(first)) return std::nullopt;
    int64_t days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
    if (text_.empty()) {
      days = first;
    } else if (Take('.')) {
      // d.h:m[:s[.f]]
      days = first;
      // Hours and minutes are both required after the days, so "1.5" is refused and not read as a
      // day and a half.
      if (!Number(hours) || !Take(':') || !Number(minutes)) return std::nullopt;
      if (Take(':')) {
        if (!Number(seconds)) return std::nullopt;
        if (!Fraction(fraction)) return std::nullopt;
      }
    } else if (Take(':')) {
      // What the first number means depends on how many follow, so they are collected first: two
      // are h:m, three h:m:s, four d:h:m:s. A fifth would leave its ":" unread and fail the end
      // check.
      std::vector<int64_t> parts{first};
      int64_t value;
      if (!Number(value)) return std::nullopt;
      parts.push_back(value);
      while (parts.size() < 4 && Take(':')) {
        if (!Number(value)) return std::nullopt;
        parts.push_back(value);
      }
      if (parts.size() == 4) days = parts[0];
      const std::size_t h = parts.size() == 4 ? 1 : 0;
      hours = parts[h];
      minutes = parts[h + 1];
      // A fraction is read only after seconds; in "1:30.5" the ".5" stays behind and the text is
      // refused.
      if (parts.size() >= 3) {
        seconds = parts[h + 2];
        if (!Fraction(fraction)) return std::nullopt;
      }
    } else {
      return std::nullopt;
    }
    if (!text_.empty()) return std::nullopt;
    // Larger units do not absorb an excess: "24:00" is refused and not taken as one day. The day
    // limit is 10675199.
    if (hours > 23 || minutes > 59 || seconds > 59 || days > INT64_MAX / TimeSpan::TicksPerDay)
      return std::nullopt;
    // Days at the limit plus a late clock time can exceed 64 bits, so the sum is made in 128 bits
    // and compared afterwards.
    const __int128 ticks = static_cast<__int128>(days) * TimeSpan::TicksPerDay +
                           hours * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute +
                           seconds * TimeSpan::TicksPerSecond + fraction;
    if (ticks > static_cast<__int128>(INT64_MAX)) return std::nullopt;
    return TimeSpan(negative ? -static_cast<int64_t>(ticks) : static_cast<int64_t>(ticks));
  }

 private:
  bool Take(char c) {
    if (text_.empty() || text_.front() != c) return false;
    text_.remove_prefix(1);
    return true;
  }

  bool Number(int64_t& value) {
    std::size_t n = 0;
    value = 0;
    while (n < text_.size() && text_[n] >= '0' && text_[n] <= '9') {
      // Ten digits fit easily in 64 bits, so the accumulation cannot overflow. Leading zeros count
      // toward the ten.
      if (n >= 10) return false;  // more digits than any component can take
      value = value * 10 + (text_[n] - '0');
      ++n;
    }
    text_.remove_prefix(n);
    return n > 0;
  }

  // Optional fraction of a second: separator and one to seven digits, in ticks.
  bool Fraction(int64_t& ticks) {
    ticks = 0;
    // With no separator the call succeeds with zero ticks, since the fraction is optional.
    if (Take('.')) {
    } else if (!decimal_.empty() && text_.substr(0, decimal_.size()) == decimal_) {
      text_.remove_prefix(decimal_.size());
    } else {
      return true;
    }
    std::size_t n = 0;
    while (n < text_.size() && text_[n] >= '0' && text_[n] <= '9') {
      if (n >= 7) return false;
      ticks = ticks * 10 + (text_[n] - '0');
      ++n;
    }
    // A separator with no digit after it, as in "1:02:03.", is an error.
    if (n == 0) return false;
    // Scales to seven places, where one unit is one tick: "5" becomes 5000000 ticks, half a
    // second, and "0000001" stays 1.
    for (std::size_t i = n; i < 7; ++i) ticks *= 10;
    text_.remove_prefix(n);
    return true;
  }

  std::string_view text_;
  std::string_view decimal_;
};

}  // namespace

// Components may exceed their usual range or differ in sign, since they are simply summed: 25
// hours gives 1.01:00:00. The largest int of days is about 1.8e21 ticks, so 128-bit arithmetic is
// needed before the range check.
TimeSpan TimeSpan::FromParts(int days, int hours, int minutes, int seconds, int milliseconds) {
  const __int128 ticks =
      (static_cast<__int128>(days) * 86400 * 1000 + static_cast<__int128>(hours) * 3600 * 1000 +
       static_cast<__int128>(minutes) * 60 * 1000 + static_cast<__int128>(seconds) * 1000 + milliseconds) *
      TicksPerMillisecond;
  if (ticks > INT64_MAX || ticks < INT64_MIN) throw ArgumentError("TimeSpan overflowed: too many days");
  return TimeSpan(static_cast<int64_t>(ticks));
}

TimeSpan TimeSpan::FromDays(double days) {
  return Interval(days, 86'400'000.0, "days");
}
TimeSpan TimeSpan::FromHours(double hours) {
  return Interval(hours, 3'600'000.0, "hours");
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
  return Interval(minutes, 60'000.0, "minutes");
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
  return Interval(seconds, 1000.0, "seconds");
}
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
  return Interval(milliseconds, 1.0, "milliseconds");
}

TimeSpan TimeSpan::Duration() const {
  // The magnitude of the lowest tick count is one more than INT64_MAX, so negating it would
  // overflow.
  if (ticks_ == INT64_MIN) throw ArgumentError("The duration of TimeSpan.MinValue does not fit a TimeSpan");
  return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

TimeSpan TimeSpan::Negate() const {
  if (ticks_ == INT64_MIN) throw ArgumentError("TimeSpan.MinValue cannot be negated");
  return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
  int64_t sum;
  // The builtin reports overflow; a plain signed addition that overflowed would be undefined
  // behavior.
  if (__builtin_add_overflow(ticks_, other.ticks_, &sum))
    throw ArgumentError("TimeSpan overflowed in an addition");
  return TimeSpan(sum);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
  int64_t difference;
  if (__builtin_sub_overflow(ticks_, other.ticks_, &difference))
    throw ArgumentError("TimeSpan overflowed in a subtraction");
  return TimeSpan(difference);
}

std::string TimeSpan::ToString() const {
  std::string out;
  // Work on the unsigned magnitude so that MinValue prints too.
  uint64_t magnitude = ticks_ < 0 ? 0 - static_cast<uint64_t>(ticks_) : static_cast<uint64_t>(ticks_);
  if (ticks_ < 0) out.push_back('-');
  const uint64_t days = magnitude / TicksPerDay;
  magnitude %= TicksPerDay;
  if (days != 0) {
    out += std::to_string(days);
    out.push_back('.');
  }
  // Whole days are already removed, so hours need no remainder, unlike minutes and seconds.
  AppendTwo(out, static_cast<int64_t>(magnitude / TicksPerHour));
  out.push_back(':');
  AppendTwo(out, static_cast<int64_t>(magnitude / TicksPerMinute % 60));
  out.push_back(':');
  AppendTwo(out, static_cast<int64_t>(magnitude / TicksPerSecond % 60));
  const uint64_t fraction = magnitude % TicksPerSecond;
  if (fraction != 0) {
    std::string digits = std::to_string(fraction);
    out.push_back('.');
    // Leading zeros keep the place value: 5000 ticks print as ".0005000", not ".5000".
    out.append(7 - digits.size(), '0');
    out += digits;
  }
  return out;
}

std::optional<TimeSpan> TimeSpan::TryParse(std::string_view text) {
  return SpanScanner(text, {}).Run();
}

std::optional<TimeSpan> TimeSpan::TryParse(std::string_view text, const CultureInfo& culture) {
  // The culture supplies only its decimal separator, so with "," both "1:02:03,5" and "1:02:03.5"
  // parse.
  return SpanScanner(text, culture.NumberFormat().decimalSeparator).Run();
}

TimeSpan TimeSpan::Parse(std::string_view text) {
  const std::optional<TimeSpan> span = TryParse(text);
  if (!span)
    throw FormatError("String was not recognized as a valid TimeSpan: \"" + std::string(text) + "\"");
  return *span;
}

}  // namespace Engine

/*
 * Represents a moment as a count of 100-nanosecond ticks from 0001-01-01 plus a kind, and converts
 * it to and from calendar fields, local or universal time, and text. DateToTicks and
 * CivilFromTicks are the two directions of the calendar arithmetic that the other methods build
 * on. The clock and the zone offset come from replaceable functions behind a mutex, with the
 * system as fallback. Formatting walks a pattern run by run; parsing moves a Cursor along the text
 * and tries the ISO form before the culture's own.
 */
#include "platform/text/date_time.h"

#include <chrono>
#include <ctime>
#include <mutex>

#include "platform/engine/errors.h"
#include "platform/text/culture_info.h"

namespace Engine {

namespace {

// Entry m - 1 is the number of days before month m. The thirteenth entry is the length of the
// year, so entry [month] also exists for December.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
constexpr int64_t kDaysPer400Years = 146097;
constexpr int64_t kDaysPer100Years = 36524;
constexpr int64_t kDaysPer4Years = 1461;

bool Leap(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// The month is tested before it indexes the tables, so the order of the conditions matters. For
// February 2023 the limit is 59 - 31 = 28; for 2024 it is 60 - 31 = 29.
bool ValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= (Leap(year) ? kDaysToMonth366 : kDaysToMonth365)[month] -
                    (Leap(year) ? kDaysToMonth366 : kDaysToMonth365)[month - 1];
}

bool ValidTime(int hour, int minute, int second) {
  return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

// Counts the days of the full years before this one, with their leap days, then adds the days of
// this year. For 1970-01-01, y is 1969: 718685 + 492 - 19 + 4 gives day 719162. The date must
// already be valid, since the month indexes a table.
int64_t DateToTicks(int year, int month, int day) {
  const int* days = Leap(year) ? kDaysToMonth366 : kDaysToMonth365;
  const int64_t y = year - 1;
  const int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
  return n * TimeSpan::TicksPerDay;
}

int64_t TimeToTicks(int hour, int minute, int second) {
  return hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
         second * TimeSpan::TicksPerSecond;
}

// The day of the year starts at 1, like the month and the day.
struct Civil {
  int year, month, day, dayOfYear;
};

// Inverse of DateToTicks for the date part: strips 400-year, 100-year, 4-year and single-year
// blocks in turn, leaving n as the zero-based day of the year. Ticks must not be negative.
Civil CivilFromTicks(int64_t ticks) {
  int64_t n = ticks / TimeSpan::TicksPerDay;
  const int64_t y400 = n / kDaysPer400Years;
  n -= y400 * kDaysPer400Years;
  int64_t y100 = n / kDaysPer100Years;
  // The last day of a 400-year block has n = 146096, and 146096 / 36524 is 4, although the block
  // has just centuries 0 to 3. Without the cap, 31 December 2000 would land in the next century.
  if (y100 == 4) y100 = 3;
  n -= y100 * kDaysPer100Years;
  const int64_t y4 = n / kDaysPer4Years;
  n -= y4 * kDaysPer4Years;
  int64_t y1 = n / 365;
  // The same cap for the last day of a four-year block: 1460 / 365 is 4, but the day is number 366
  // of the block's fourth year.
  if (y1 == 4) y1 = 3;
  n -= y1 * 365;
  Civil civil{};
  civil.year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
  civil.dayOfYear = static_cast<int>(n + 1);
  // The fourth year of a block is a leap year unless it closes a century (y4 is 24), and then only
  // the fourth century's closing year counts. So 2000 is a leap year and 1900 is not.
  const int* days = (y1 == 3 && (y4 != 24 || y100 == 3)) ? kDaysToMonth366 : kDaysToMonth365;
  int month = 1;
  while (n >= days[month]) ++month;
  civil.month = month;
  civil.day = static_cast<int>(n - days[month - 1] + 1);
  return civil;
}

// Used where a zone shift or a clock may leave the range of DateTime; the result stops at the
// nearest end instead of making the constructor throw.
int64_t ClampTicks(int64_t ticks) {
  return ticks < 0 ? 0 : (ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks);
}

int64_t SystemUtcTicks() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return DateTime::UnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

// The offset is asked for at the given instant, so it includes daylight saving time in force then.
// If the system cannot convert the time, a default TimeSpan is returned.
TimeSpan SystemOffsetAt(int64_t utcTicks) {
  const std::time_t seconds =
      static_cast<std::time_t>((utcTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return TimeSpan();
  return TimeSpan(static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

// Replacements for the system clock and time zone. An empty function means that the system is
// used; the mutex guards both.
struct Sources {
  std::mutex mutex;
  std::function<int64_t()> clock;
  std::function<TimeSpan(int64_t)> zone;
};

Sources& GetSources() {
  static Sources sources;
  return sources;
}

// The function is copied under the lock and called after it is released. A zone function may
// therefore call back into DateTime without deadlocking, and replacing it meanwhile does not
// destroy the copy in use.
TimeSpan OffsetAt(int64_t utcTicks) {
  std::function<TimeSpan(int64_t)> zone;
  {
    std::lock_guard lock(GetSources().mutex);
    zone = GetSources().zone;
  }
  return zone ? zone(utcTicks) : SystemOffsetAt(utcTicks);
}

// The offset in force at a local wall-clock time: the offset at the universal time that the
// local time would have with the offset found at the local ticks read as universal.
TimeSpan OffsetAtLocal(int64_t localTicks) {
  // With a constant offset of +02:00, local 12:00 is first looked up as 12:00 universal, then
  // again at 10:00 universal. The second lookup matters near a change of offset.
  const TimeSpan guess = OffsetAt(localTicks);
  return OffsetAt(ClampTicks(localTicks - guess.Ticks()));
}

// Pads with zeros on the left but does not cut: 5 at width 2 gives "05", and 2024 at width 3 stays
// "2024".
void AppendDigits(std::string& out, int64_t value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width)
    out.append(static_cast<std::size_t>(width) - digits.size(), '0');
  out += digits;
}

// Width 1 gives unpadded hours, 2 gives two digits, and 3 or more adds the minutes. The sign is
// written first and then removed, so -90 minutes at width 3 becomes "-01:30".
void AppendOffset(std::string& out, TimeSpan offset, int width) {
  int64_t minutes = offset.Ticks() / TimeSpan::TicksPerMinute;
  out.push_back(minutes < 0 ? '-' : '+');
  if (minutes < 0) minutes = -minutes;
  AppendDigits(out, minutes / 60, width == 1 ? 1 : 2);
  if (width >= 3) {
    out.push_back(':');
    AppendDigits(out, minutes % 60, 2);
  }
}

// ---- parsing -------------------------------------------------------------------------------

bool IsWhite(char c) {
  // The range from tab to carriage return also covers line feed, vertical tab and form feed,
  // without asking the process locale.
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// A read position in a text it does not own, so the text must outlive it. The Take methods and
// Digits move only on a match, and a copy serves as a bookmark for trying a form and dropping it.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}
  bool AtEnd() const { return text_.empty(); }
  std::string_view Rest() const { return text_; }
  bool Take(char c) {
    if (text_.empty() || text_.front() != c) return false;
    text_.remove_prefix(1);
    return true;
  }
  bool TakeAny(std::string_view chars, char& which) {
    if (text_.empty() || chars.find(text_.front()) == std::string_view::npos) return false;
    which = text_.front();
    text_.remove_prefix(1);
    return true;
  }
  // Case folding touches ASCII letters only, so the bytes of other UTF-8 characters must match
  // exactly. An empty word counts as no match, so an empty designator or separator is not taken as
  // found.
  bool TakeText(std::string_view word, bool ignoreCase) {
    if (word.empty() || text_.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      char a = text_[i], b = word[i];
      if (ignoreCase) {
        if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
        if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
      }
      if (a != b) return false;
    }
    text_.remove_prefix(word.size());
    return true;
  }
  void SkipWhite() {
    while (!text_.empty() && IsWhite(text_.front())) text_.remove_prefix(1);
  }
  // `minDigits` to `maxDigits` decimal digits (stops after `maxDigits`).
  bool Digits(int minDigits, int maxDigits, int& value, int* count = nullptr) {
    int n = 0;
    value = 0;
    while (n < maxDigits && n < static_cast<int>(text_.size()) && text_[n] >= '0' && text_[n] <= '9') {
      value = value * 10 + (text_[n] - '0');
      ++n;
    }
    // Too few digits leave the position unmoved, although value has already been overwritten.
    if (n < minDigits) return false;
    text_.remove_prefix(static_cast<std::size_t>(n));
    if (count) *count = n;
    return true;
  }

 private:
  std::string_view text_;
};

// HH:mm[:ss[.fffffff]] into ticks of the day.
bool ParseTime(Cursor& c, int64_t& ticks, bool twoDigitHour, std::string_view fractionSeparator) {
  int hour, minute, second = 0;
  // The two-digit flag covers minutes and seconds as well: "9:05" fails in the ISO form but passes
  // in a culture's form.
  if (!c.Digits(twoDigitHour ? 2 : 1, 2, hour) || !c.Take(':') || !c.Digits(twoDigitHour ? 2 : 1, 2, minute))
    return false;
  int64_t fraction = 0;
  if (c.Take(':')) {
    if (!c.Digits(twoDigitHour ? 2 : 1, 2, second)) return false;
    const bool dot = c.Take('.');
    // A dot is accepted in either form; the culture's decimal separator is a further choice, as in
    // "10:20:30,5" for German.
    if (dot || (!fractionSeparator.empty() && c.TakeText(fractionSeparator, false))) {
      int digit, count = 0;
      while (count < 7 && c.Digits(1, 1, digit)) {
        fraction = fraction * 10 + digit;
        ++count;
      }
      if (count == 0) return false;
      int extra;
      if (c.Digits(1, 1, extra)) return false;  // more than seven digits
      // Scales the digits read to seven places, which makes them ticks: ".5" is read as 5 and
      // becomes 5000000, half a second.
      for (int i = count; i < 7; ++i) fraction *= 10;
    }
  }
  if (!ValidTime(hour, minute, second)) return false;
  ticks = TimeToTicks(hour, minute, second) + fraction;
  return true;
}

enum class Zone { None, Utc, Offset };

// No sign and no Z is a success with Zone::None; the caller then rejects whatever text is left
// over. After a sign, "+05:30", "+0530" and, at the end of the text, "+05" are accepted.
bool ParseZone(Cursor& c, Zone& zone, int64_t& offsetTicks) {
  zone = Zone::None;
  if (c.Take('Z') || c.Take('z')) {
    zone = Zone::Utc;
    return true;
  }
  char sign;
  if (!c.TakeAny("+-", sign)) return true;
  int hours, minutes = 0;
  if (!c.Digits(2, 2, hours)) return false;
  if (c.Take(':')) {
    if (!c.Digits(2, 2, minutes)) return false;
  } else if (!c.AtEnd()) {
    if (!c.Digits(2, 2, minutes)) return false;
  }
  if (hours > 14 || minutes > 59) return false;
  zone = Zone::Offset;
  offsetTicks = (hours * 60 + minutes) * TimeSpan::TicksPerMinute * (sign == '-' ? -1 : 1);
  return true;
}

// Reads yyyy-MM-dd, optionally followed by T or a space, a time and a zone. No zone gives an
// Unspecified value, Z gives Utc, and a numeric offset gives the same instant converted to Local.
std::optional<DateTime> ParseIso(std::string_view text) {
  Cursor c(text);
  c.SkipWhite();
  int year, month, day;
  if (!c.Digits(4, 4, year) || !c.Take('-') || !c.Digits(2, 2, month) || !c.Take('-') || !c.Digits(2, 2, day))
    return std::nullopt;
  if (!ValidDate(year, month, day)) return std::nullopt;
  int64_t ticks = DateToTicks(year, month, day);
  Zone zone = Zone::None;
  int64_t offset = 0;
  const std::string_view rest = c.Rest();
  // The space is taken only if a digit follows, so trailing blanks after a bare date are left to
  // SkipWhite.
  const bool spaceThenTime = rest.size() > 1 && rest[0] == ' ' && rest[1] >= '0' && rest[1] <= '9';
  if (c.Take('T') || (spaceThenTime && c.Take(' '))) {
    int64_t time;
    if (!ParseTime(c, time, true, {})) return std::nullopt;
    ticks += time;
    if (!ParseZone(c, zone, offset)) return std::nullopt;
  }
  c.SkipWhite();
  if (!c.AtEnd()) return std::nullopt;
  switch (zone) {
    case Zone::None:
      return DateTime(ticks, DateTimeKind::Unspecified);
    case Zone::Utc:
      return DateTime(ticks, DateTimeKind::Utc);
    case Zone::Offset: {
      // Local time minus offset is universal time: 01:00 on 1 January at +02:00 is 23:00 on 31
      // December. The range is tested here because the constructor would throw, while this
      // function reports failure by an empty result.
      const int64_t utc = ticks - offset;
      if (utc < 0 || utc > DateTime::MaxTicks) return std::nullopt;
      return DateTime(utc, DateTimeKind::Utc).ToLocalTime();
    }
  }
  return std::nullopt;
}

}  // namespace

// Every stored tick count must lie between 0 and MaxTicks; the field getters rely on it, since
// they divide without handling negative values.
DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
  if (ticks < 0 || ticks > MaxTicks)
    throw ArgumentError("Ticks out of the range of a DateTime: " + std::to_string(ticks));
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
  // The checks come before the conversion, which would otherwise index the month table with an
  // unchecked month. A second of 60 is refused too.
  if (!ValidDate(year, month, day))
    throw ArgumentError("Year, month and day do not form a valid date: " + std::to_string(year) + "-" +
                        std::to_string(month) + "-" + std::to_string(day));
  if (!ValidTime(hour, minute, second) || millisecond < 0 || millisecond > 999)
    throw ArgumentError(
        "Hour, minute, second and millisecond do not form a valid time: " + std::to_string(hour) + ":" +
        std::to_string(minute) + ":" + std::to_string(second) + "." + std::to_string(millisecond));
  ticks_ = DateToTicks(year, month, day) + TimeToTicks(hour, minute, second) +
           millisecond * TimeSpan::TicksPerMillisecond;
}

// Year, Month, Day and DayOfYear each repeat the full calendar conversion, so code that needs
// several fields does better to convert once, as Format does.
int DateTime::Year() const {
  return CivilFromTicks(ticks_).year;
}
int DateTime::Month() const {
  return CivilFromTicks(ticks_).month;
}
int DateTime::Day() const {
  return CivilFromTicks(ticks_).day;
}
int DateTime::DayOfYear() const {
  return CivilFromTicks(ticks_).dayOfYear;
}
// Relies on the enumeration numbering Monday as 1 and Sunday as 0. For 1970-01-01, (719162 + 1) %
// 7 is 4, a Thursday.
DayOfWeek DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<Engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}
int DateTime::Hour() const {
  return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24);
}
int DateTime::Minute() const {
  return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60);
}
int DateTime::Second() const {
  return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60);
}
int DateTime::Millisecond() const {
  return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000);
}
// Cuts the time of day back to midnight and keeps the kind.
DateTime DateTime::Date() const {
  return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_);
}
TimeSpan DateTime::TimeOfDay() const {
  return TimeSpan(ticks_ % TimeSpan::TicksPerDay);
}

bool DateTime::IsLeapYear(int year) {
  return Leap(year);
}

int DateTime::DaysInMonth(int year, int month) {
  if (month < 1 || month > 12) throw ArgumentError("Month out of range: " + std::to_string(month));
  const int* days = Leap(year) ? kDaysToMonth366 : kDaysToMonth365;
  return days[month] - days[month - 1];
}

// Add and the AddDays to AddMilliseconds family end here. The checked addition is needed because a
// signed overflow would be undefined before the range test could see it.
DateTime DateTime::AddTicks(int64_t ticks) const {
  int64_t result;
  if (__builtin_add_overflow(ticks_, ticks, &result) || result < 0 || result > MaxTicks)
    throw ArgumentError("The added or subtracted value results in an unrepresentable DateTime");
  return DateTime(result, kind_);
}

DateTime DateTime::Add(TimeSpan span) const {
  return AddTicks(span.Ticks());
}
DateTime DateTime::AddDays(double days) const {
  return Add(TimeSpan::FromDays(days));
}
DateTime DateTime::AddHours(double hours) const {
  return Add(TimeSpan::FromHours(hours));
}
DateTime DateTime::AddMinutes(double minutes) const {
  return Add(TimeSpan::FromMinutes(minutes));
}
DateTime DateTime::AddSeconds(double seconds) const {
  return Add(TimeSpan::FromSeconds(seconds));
}
DateTime DateTime::AddMilliseconds(double milliseconds) const {
  return Add(TimeSpan::FromMilliseconds(milliseconds));
}

// Counts months from year 0, so carrying into other years is plain division. For 31 January 2024
// plus one month, total is 24289, which gives year 2024 and month 2; the day is cut from 31 to 29.
// The time of day and the kind are kept.
DateTime DateTime::AddMonths(int months) const {
  const Civil civil = CivilFromTicks(ticks_);
  const int64_t total = static_cast<int64_t>(civil.year) * 12 + (civil.month - 1) + months;
  const int64_t year = total / 12;
  const int month = static_cast<int>(total % 12) + 1;
  // A total below 12 means a year before 1. This test must precede DaysInMonth and DateToTicks,
  // because a negative total gives no usable month.
  if (total < 12 || year > 9999) throw ArgumentError("Months out of range: " + std::to_string(months));
  const int day = std::min(civil.day, DaysInMonth(static_cast<int>(year), month));
  return DateTime(DateToTicks(static_cast<int>(year), month, day) + ticks_ % TimeSpan::TicksPerDay, kind_);
}

DateTime DateTime::AddYears(int years) const {
  // The bound keeps years * 12 within an int; AddMonths then checks the resulting year. 29
  // February plus one year becomes 28 February.
  if (years < -10000 || years > 10000) throw ArgumentError("Years out of range: " + std::to_string(years));
  return AddMonths(years * 12);
}

// An Unspecified value is read as local time here, whereas ToLocalTime reads it as universal.
// Converting one in both directions therefore does not cancel out.
DateTime DateTime::ToUniversalTime() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  return DateTime(ClampTicks(ticks_ - OffsetAtLocal(ticks_).Ticks()), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
  if (kind_ == DateTimeKind::Local) return *this;
  return DateTime(ClampTicks(ticks_ + OffsetAt(ticks_).Ticks()), DateTimeKind::Local);
}

// For a Utc value this is the local zone's offset at that instant, not zero.
TimeSpan DateTime::UtcOffset() const {
  if (kind_ == DateTimeKind::Utc) return OffsetAt(ticks_);
  return OffsetAtLocal(ticks_);
}

// The clock function is copied under the lock and called outside it, as in OffsetAt. Its result is
// clamped, so a replacement clock cannot make the constructor throw.
DateTime DateTime::UtcNow() {
  std::function<int64_t()> clock;
  {
    std::lock_guard lock(GetSources().mutex);
    clock = GetSources().clock;
  }
  return DateTime(ClampTicks(clock ? clock() : SystemUtcTicks()), DateTimeKind::Utc);
}

DateTime DateTime::Now() {
  return UtcNow().ToLocalTime();
}
DateTime DateTime::Today() {
  return Now().Date();
}

// Passing an empty function restores the system clock; SetTimeZone treats the zone in the same
// way.
void DateTime::SetClock(std::function<int64_t()> utcTicksNow) {
  std::lock_guard lock(GetSources().mutex);
  GetSources().clock = std::move(utcTicksNow);
}

void DateTime::SetTimeZone(std::function<TimeSpan(int64_t utcTicks)> utcOffsetAt) {
  std::lock_guard lock(GetSources().mutex);
  GetSources().zone = std::move(utcOffsetAt);
}

// Writes seven fraction digits so that no tick is lost. The suffix carries the kind: Z for Utc, an
// offset for Local, nothing for Unspecified, which ParseIso turns back into the same kinds.
std::string DateTime::ToRoundTripString() const {
  std::string out = Format("yyyy-MM-ddTHH:mm:ss.fffffff", CultureInfo::InvariantCulture());
  if (kind_ == DateTimeKind::Utc) {
    out.push_back('Z');
  } else if (kind_ == DateTimeKind::Local) {
    AppendOffset(out, UtcOffset(), 3);
  }
  return out;
}

std::optional<DateTime> DateTime::TryParseRoundTrip(std::string_view text) {
  return ParseIso(text);
}

DateTime DateTime::ParseRoundTrip(std::string_view text) {
  const std::optional<DateTime> value = ParseIso(text);
  if (!value)
    throw FormatError("String was not recognized as a valid DateTime: \"" + std::string(text) + "\"");
  return *value;
}

// Follows the current culture, so the text can differ between players; ToRoundTripString does not
// depend on it.
std::string DateTime::ToString() const {
  return ToString(CultureInfo::CurrentCulture());
}

std::string DateTime::ToString(const CultureInfo& culture) const {
  const DateTimeFormatInfo& format = culture.DateTimeFormat();
  return Format(format.shortDatePattern + " " + format.longTimePattern, culture);
}

// Handles the pattern as runs of one repeated character, where the run's length chooses the width.
// Month and day runs longer than two are treated as two, so names are not produced.
std::string DateTime::Format(std::string_view pattern, const CultureInfo& culture) const {
  const Civil civil = CivilFromTicks(ticks_);
  const DateTimeFormatInfo& format = culture.DateTimeFormat();
  std::string out;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    std::size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    const int n = static_cast<int>(run);
    switch (c) {
      case 'y':
        if (n <= 2)
          AppendDigits(out, civil.year % 100, n);
        else
          AppendDigits(out, civil.year, n);
        break;
      case 'M':
        AppendDigits(out, civil.month, std::min(n, 2));
        break;
      case 'd':
        AppendDigits(out, civil.day, std::min(n, 2));
        break;
      case 'H':
        AppendDigits(out, Hour(), std::min(n, 2));
        break;
      case 'h':
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        AppendDigits(out, Hour() % 12 == 0 ? 12 : Hour() % 12, std::min(n, 2));
        break;
      case 'm':
        AppendDigits(out, Minute(), std::min(n, 2));
        break;
      case 's':
        AppendDigits(out, Second(), std::min(n, 2));
        break;
      case 'f': {
        const int digits = std::min(n, 7);
        int64_t fraction = ticks_ % TimeSpan::TicksPerSecond;
        // Drops the digits not asked for without rounding: a fraction of 1239999 ticks under "fff"
        // gives 123.
        for (int k = digits; k < 7; ++k) fraction /= 10;
        AppendDigits(out, fraction, digits);
        break;
      }
      case 't': {
        const std::string& designator = Hour() < 12 ? format.amDesignator : format.pmDesignator;
        out += n == 1 ? designator.substr(0, 1) : designator;
        break;
      }
      case 'z':
        AppendOffset(out, UtcOffset(), n);
        break;
      case '\'': {
        // Quoted literal text.
        std::size_t end = pattern.find('\'', i + 1);
        // A quote that is not closed takes the rest of the pattern as literal text.
        if (end == std::string_view::npos) end = pattern.size();
        out.append(pattern.substr(i + 1, end - i - 1));
        i = end + 1;
        continue;
      }
      case '\\':
        if (i + 1 < pattern.size()) out.push_back(pattern[i + 1]);
        i += 2;
        continue;
      default:
        out.append(pattern.substr(i, run));
        break;
    }
    i += run;
  }
  return out;
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
  return TryParse(text, CultureInfo::CurrentCulture());
}

// The ISO form wins whatever the culture and may return any kind; a text read by the culture's
// rules is Unspecified.
std::optional<DateTime> DateTime::TryParse(std::string_view text, const CultureInfo& culture) {
  if (std::optional<DateTime> iso = ParseIso(text)) return iso;
  const DateTimeFormatInfo& format = culture.DateTimeFormat();
  Cursor c(text);
  c.SkipWhite();
  std::optional<int64_t> dateTicks;
  {
    // The date is tried on a copy. For "10:30" the probe stops at the colon, and c still stands at
    // the start for the time parser.
    Cursor probe = c;
    int a, b, d, countA = 0, countD = 0;
    char separator;
    const std::string separators = std::string(1, format.dateSeparator) + "/-.";
    // The second separator must equal the first, so "1/2-2024" is not taken as a date.
    if (probe.Digits(1, 4, a, &countA) && probe.TakeAny(separators, separator) && probe.Digits(1, 2, b) &&
        probe.Take(separator) && probe.Digits(1, 4, d, &countD)) {
      int year, month, day, yearDigits;
      if (format.dateOrder == "YMD") {
        year = a, month = b, day = d, yearDigits = countA;
      } else if (format.dateOrder == "DMY") {
        day = a, month = b, year = d, yearDigits = countD;
      } else {
        month = a, day = b, year = d, yearDigits = countD;
      }
      // Two-digit years fall in 1950-2049.
      if (yearDigits <= 2) year += year < 50 ? 2000 : 1900;
      if (!ValidDate(year, month, day)) return std::nullopt;
      dateTicks = DateToTicks(year, month, day);
      if (separator == '.') probe.Take('.');  // "01.05.2024." is still a date
      c = probe;
    }
  }
  c.SkipWhite();
  std::optional<int64_t> timeTicks;
  if (!c.AtEnd()) {
    int64_t ticks;
    if (!ParseTime(c, ticks, false, culture.NumberFormat().decimalSeparator)) return std::nullopt;
    c.SkipWhite();
    const int hour = static_cast<int>(ticks / TimeSpan::TicksPerHour);
    const bool pm = c.TakeText(format.pmDesignator, true) || c.TakeText("PM", true);
    const bool am = !pm && (c.TakeText(format.amDesignator, true) || c.TakeText("AM", true));
    if (am || pm) {
      // With a designator the hour must be 1 to 12: "1:05 PM" becomes 13:05, "12:05 AM" becomes
      // 00:05, and "13:05 PM" is refused.
      if (hour < 1 || hour > 12) return std::nullopt;
      if (pm && hour != 12) ticks += 12 * TimeSpan::TicksPerHour;
      if (am && hour == 12) ticks -= 12 * TimeSpan::TicksPerHour;
    }
    timeTicks = ticks;
    c.SkipWhite();
  }
  // Leftover text is a failure, and so is an empty or blank text, which yields neither a date nor
  // a time.
  if (!c.AtEnd() || (!dateTicks && !timeTicks)) return std::nullopt;
  // A time alone is placed on today's local date; a date alone means midnight.
  const int64_t date = dateTicks ? *dateTicks : Today().Ticks();
  return DateTime(date + timeTicks.value_or(0), DateTimeKind::Unspecified);
}

}  // namespace Engine

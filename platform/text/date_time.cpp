#include "platform/text/date_time.h"

#include "platform/engine/errors.h"

namespace Engine {

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {}
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {}
int DateTime::Year() const {
  return 1;
}
int DateTime::Month() const {
  return 1;
}
int DateTime::Day() const {
  return 1;
}
int DateTime::DayOfYear() const {
  return 1;
}
DayOfWeek DateTime::DayOfWeek() const {
  return DayOfWeek::Monday;
}
int DateTime::Hour() const {
  return 0;
}
int DateTime::Minute() const {
  return 0;
}
int DateTime::Second() const {
  return 0;
}
int DateTime::Millisecond() const {
  return 0;
}
DateTime DateTime::Date() const {
  return *this;
}
TimeSpan DateTime::TimeOfDay() const {
  return {};
}
bool DateTime::IsLeapYear(int year) {
  return false;
}
int DateTime::DaysInMonth(int year, int month) {
  return 30;
}
DateTime DateTime::Add(TimeSpan span) const {
  return *this;
}
DateTime DateTime::AddTicks(int64_t ticks) const {
  return *this;
}
DateTime DateTime::AddDays(double days) const {
  return *this;
}
DateTime DateTime::AddHours(double hours) const {
  return *this;
}
DateTime DateTime::AddMinutes(double minutes) const {
  return *this;
}
DateTime DateTime::AddSeconds(double seconds) const {
  return *this;
}
DateTime DateTime::AddMilliseconds(double milliseconds) const {
  return *this;
}
DateTime DateTime::AddMonths(int months) const {
  return *this;
}
DateTime DateTime::AddYears(int years) const {
  return *this;
}
DateTime DateTime::ToUniversalTime() const {
  return *this;
}
DateTime DateTime::ToLocalTime() const {
  return *this;
}
DateTime DateTime::UtcNow() {
  return {};
}
DateTime DateTime::Now() {
  return {};
}
DateTime DateTime::Today() {
  return {};
}
void DateTime::SetClock(std::function<int64_t()> utcTicksNow) {}
void DateTime::SetTimeZone(std::function<TimeSpan(int64_t utcTicks)> utcOffsetAt) {}
TimeSpan DateTime::UtcOffset() const {
  return {};
}
std::string DateTime::ToRoundTripString() const {
  return {};
}
std::optional<DateTime> DateTime::TryParseRoundTrip(std::string_view text) {
  return {};
}
DateTime DateTime::ParseRoundTrip(std::string_view text) {
  throw FormatError("not implemented");
}
std::string DateTime::ToString() const {
  return {};
}
std::string DateTime::ToString(const CultureInfo& culture) const {
  return {};
}
std::string DateTime::Format(std::string_view pattern, const CultureInfo& culture) const {
  return {};
}
std::optional<DateTime> DateTime::TryParse(std::string_view text) {
  return {};
}
std::optional<DateTime> DateTime::TryParse(std::string_view text, const CultureInfo& culture) {
  return {};
}

}  // namespace Engine

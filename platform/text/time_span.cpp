#include "platform/text/time_span.h"

#include "platform/engine/errors.h"

namespace Engine {

TimeSpan TimeSpan::FromParts(int days, int hours, int minutes, int seconds, int milliseconds) {
  return {};
}
TimeSpan TimeSpan::FromDays(double days) {
  return {};
}
TimeSpan TimeSpan::FromHours(double hours) {
  return {};
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
  return {};
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
  return {};
}
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
  return {};
}
TimeSpan TimeSpan::Duration() const {
  return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}
TimeSpan TimeSpan::Negate() const {
  return TimeSpan(-ticks_);
}
TimeSpan TimeSpan::operator+(TimeSpan other) const {
  return TimeSpan(ticks_ + other.ticks_);
}
TimeSpan TimeSpan::operator-(TimeSpan other) const {
  return TimeSpan(ticks_ - other.ticks_);
}
std::string TimeSpan::ToString() const {
  return {};
}
std::optional<TimeSpan> TimeSpan::TryParse(std::string_view text) {
  return {};
}
std::optional<TimeSpan> TimeSpan::TryParse(std::string_view text, const CultureInfo& culture) {
  return {};
}
TimeSpan TimeSpan::Parse(std::string_view text) {
  throw FormatError("not implemented");
}

}  // namespace Engine

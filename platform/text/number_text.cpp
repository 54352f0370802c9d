#include "platform/text/number_text.h"

#include "platform/engine/errors.h"
#include "platform/text/culture_info.h"

namespace Engine::Text {

std::string FormatGeneral(double value, int precision) {
  return {};
}
std::string FormatGeneral(double value, int precision, const CultureInfo& culture) {
  return {};
}
std::string FormatFloat(float value) {
  return {};
}
std::string FormatDouble(double value) {
  return {};
}
std::string FormatInt64(int64_t value) {
  return std::to_string(value);
}
std::string FormatNumber(double value, int decimals, const CultureInfo& culture) {
  return {};
}
std::string FormatFixed(double value, int decimals, const CultureInfo& culture) {
  return {};
}
std::string FormatInt64(int64_t value, const CultureInfo& culture) {
  return std::to_string(value);
}

std::optional<float> TryParseFloat(std::string_view text, NumberStyles styles) {
  return {};
}
std::optional<double> TryParseDouble(std::string_view text, NumberStyles styles) {
  return {};
}
std::optional<int32_t> TryParseInt32(std::string_view text, NumberStyles styles) {
  return {};
}
std::optional<int64_t> TryParseInt64(std::string_view text, NumberStyles styles) {
  return {};
}
std::optional<float> TryParseFloat(std::string_view text, const CultureInfo& culture, NumberStyles styles) {
  return {};
}
std::optional<double> TryParseDouble(std::string_view text, const CultureInfo& culture, NumberStyles styles) {
  return {};
}
std::optional<int32_t> TryParseInt32(std::string_view text, const CultureInfo& culture, NumberStyles styles) {
  return {};
}
std::optional<int64_t> TryParseInt64(std::string_view text, const CultureInfo& culture, NumberStyles styles) {
  return {};
}
float ParseFloat(std::string_view text) {
  throw FormatError("not implemented");
}
double ParseDouble(std::string_view text) {
  throw FormatError("not implemented");
}
int32_t ParseInt32(std::string_view text) {
  throw FormatError("not implemented");
}
int64_t ParseInt64(std::string_view text) {
  throw FormatError("not implemented");
}
float ParseFloat(std::string_view text, const CultureInfo& culture) {
  throw FormatError("not implemented");
}
double ParseDouble(std::string_view text, const CultureInfo& culture) {
  throw FormatError("not implemented");
}
int32_t ParseInt32(std::string_view text, const CultureInfo& culture) {
  throw FormatError("not implemented");
}
int64_t ParseInt64(std::string_view text, const CultureInfo& culture) {
  throw FormatError("not implemented");
}

}  // namespace Engine::Text

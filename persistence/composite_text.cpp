/*
 * Converts colours, vectors, rects and bounds to comma-joined text and back, keeping no state. The
 * Format functions join FormatFloat results in a fixed component order, and the Parse functions
 * read the same order through ParseParts, which fills an array that the caller unpacks. Bounds are
 * two triples around a semicolon, so ParseBounds splits at that level before it splits on commas.
 */
#include "persistence/composite_text.h"

#include <array>
#include <vector>

#include "platform/engine/log.h"
#include "platform/text/number_text.h"

namespace Orvo::CompositeText {
namespace {

using Engine::Text::FormatFloat;

// Empty parts are kept: "1,,2" gives "1", "" and "2", and an empty text gives one empty part, so n
// separators yield n + 1 parts. The views point into text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// The parts as numbers, or nothing when the count is wrong (after the warning).
template <size_t N>
bool ParseParts(std::string_view text, std::string_view warning, std::array<float, N>& out) {
  std::vector<std::string_view> parts = Split(text, ',');
  // The count is tested before any number is read, so "1,2,x" read as a vector2 warns and gives
  // the zero value, while "1,x" raises the format error.
  if (parts.size() != N) {
    Engine::Log::Warning(std::string(warning) + std::string(text));
    return false;
  }
  for (size_t i = 0; i < N; ++i) out[i] = Engine::Text::ParseFloat(parts[i]);
  return true;
}

}  // namespace

std::string FormatColor(const Engine::Color& v) {
  return FormatFloat(v.r) + "," + FormatFloat(v.g) + "," + FormatFloat(v.b) + "," + FormatFloat(v.a);
}
std::string FormatVector2(const Engine::Vector2& v) {
  return FormatFloat(v.x) + "," + FormatFloat(v.y);
}
std::string FormatVector3(const Engine::Vector3& v) {
  return FormatFloat(v.x) + "," + FormatFloat(v.y) + "," + FormatFloat(v.z);
}
std::string FormatRect(const Engine::Rect& v) {
  return FormatFloat(v.x) + "," + FormatFloat(v.y) + "," + FormatFloat(v.width) + "," + FormatFloat(v.height);
}
std::string FormatBounds(const Engine::Bounds& v) {
  return FormatVector3(v.center) + ";" + FormatVector3(v.size());
}

Engine::Color ParseColor(std::string_view text) {
  std::array<float, 4> p{};
  if (!ParseParts(text, "Invalid color string: ", p)) return {};
  return {p[0], p[1], p[2], p[3]};
}

Engine::Vector2 ParseVector2(std::string_view text) {
  std::array<float, 2> p{};
  if (!ParseParts(text, "Invalid vector2 string: ", p)) return {};
  return {p[0], p[1]};
}

Engine::Vector3 ParseVector3(std::string_view text) {
  std::array<float, 3> p{};
  if (!ParseParts(text, "Invalid vector3 string: ", p)) return {};
  return {p[0], p[1], p[2]};
}

Engine::Rect ParseRect(std::string_view text) {
  std::array<float, 4> p{};
  if (!ParseParts(text, "Invalid rect string: ", p)) return {};
  return {p[0], p[1], p[2], p[3]};
}

Engine::Bounds ParseBounds(std::string_view text) {
  std::vector<std::string_view> halves = Split(text, ';');
  std::array<float, 3> center{};
  std::array<float, 3> size{};
  // The warning names the whole text, also when only one half has the wrong count.
  if (halves.size() != 2 || Split(halves[0], ',').size() != 3 || Split(halves[1], ',').size() != 3) {
    Engine::Log::Warning("Invalid bounds string: " + std::string(text));
    return {};
  }
  // Both counts are known to be 3 here, so ParseParts cannot return false and its result is
  // ignored; a part that is not a number still raises.
  ParseParts(halves[0], "Invalid bounds string: ", center);
  ParseParts(halves[1], "Invalid bounds string: ", size);
  return Engine::Bounds({center[0], center[1], center[2]}, {size[0], size[1], size[2]});
}

}  // namespace Orvo::CompositeText

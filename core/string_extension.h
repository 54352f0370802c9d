// Text helpers for scripts and host code: conversions of text to typed values (a try style
// that reports success and a style that falls back to a default), an enumeration parser,
// removal of the engine's clone suffix and rich-text tags. Scalars, dates and spans read the
// current culture; vector and colour components read the invariant number form. Stateless.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/log.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/text/date_time.h"
#include "platform/text/time_span.h"

// The members of an enumeration by name, for ConvertToEnum.
template <typename T>
using EnumMembers = std::vector<std::pair<std::string_view, T>>;

class StringExtension {
 public:
  StringExtension() = delete;

  // Absent text (std::nullopt) fails every conversion.
  using Text = std::optional<std::string>;

  // Try style: true with the value stored in `to`, or false with `to` unchanged.
  static bool ConvertTo(const Text& from, bool& to);
  static bool ConvertTo(const Text& from, int32_t& to);
  static bool ConvertTo(const Text& from, float& to);
  static bool ConvertTo(const Text& from, int64_t& to);
  static bool ConvertTo(const Text& from, double& to);
  // "RGBA(r, g, b, a)"; any text not beginning with "RGBA" goes to HexConvertTo.
  static bool ConvertTo(const Text& from, Engine::Color& to);
  // "x,y" or "(x, y)", and "x,y,z" likewise.
  static bool ConvertTo(const Text& from, Engine::Vector2& to);
  static bool ConvertTo(const Text& from, Engine::Vector3& to);
  static bool ConvertTo(const Text& from, Engine::DateTime& to);
  static bool ConvertTo(const Text& from, Engine::TimeSpan& to);

  // One leading "#", then one leading "0x", then RGB, RGBA, RRGGBB or RRGGBBAA hexadecimal
  // digits (alpha 1 when left out).
  static bool HexConvertTo(const Text& from, Engine::Color& to);

  // Default-value style: the converted value or the fallback.
  static bool ToBool(const Text& from, bool fallback = false);
  static int32_t ToInt(const Text& from, int32_t fallback = 0);
  static float ToFloat(const Text& from, float fallback = 0);
  static int64_t ToLong(const Text& from, int64_t fallback = 0);
  static double ToDouble(const Text& from, double fallback = 0);
  static Engine::Color ToColor(const Text& from, Engine::Color fallback = Engine::Color(0, 0, 0, 0));
  static Engine::Vector2 ToVector2(const Text& from, Engine::Vector2 fallback = Engine::Vector2(0, 0));
  static Engine::Vector3 ToVector3(const Text& from, Engine::Vector3 fallback = Engine::Vector3(0, 0, 0));
  static Engine::DateTime ToDateTime(const Text& from, Engine::DateTime fallback = Engine::DateTime());
  static Engine::TimeSpan ToTimeSpan(const Text& from, Engine::TimeSpan fallback = Engine::TimeSpan());

  // An enumeration member by name (letter case ignored unless ignoreCase is false), several
  // names joined by "," for flag sets (their values or-ed), or a number. A failure is logged
  // as an error and leaves `to` unchanged.
  template <typename T>
  static bool ConvertToEnum(const Text& from, T& to, const EnumMembers<T>& members, bool ignoreCase = true) {
    std::vector<std::pair<std::string_view, int64_t>> numeric;
    numeric.reserve(members.size());
    for (const auto& [name, value] : members) numeric.emplace_back(name, static_cast<int64_t>(value));
    std::optional<int64_t> parsed = ParseEnum(from, numeric, ignoreCase);
    if (!parsed) return false;
    to = static_cast<T>(*parsed);
    return true;
  }

  // The name with every "(Clone)" removed.
  static std::string RemoveSceneObjectCloneString(std::string_view from);

  static std::string AddTag(std::string_view text, std::string_view tagName);
  // "<tagName=value1>text</tagName>"; an absent value1 writes nothing after "=".
  static std::string AddTag(std::string_view text, std::string_view tagName,
                            const std::optional<std::string>& value1);
  static std::string AddColorTag(std::string_view text, const std::optional<std::string>& colorName);

 private:
  static std::optional<int64_t> ParseEnum(const Text& from,
                                          const std::vector<std::pair<std::string_view, int64_t>>& members,
                                          bool ignoreCase);
};

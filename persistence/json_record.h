// The typed JSON mapping of plain records, as the engine's serialiser treats them: a record
// lists its public fields in order, is written as a compact object in that order, and is read
// back keeping the defaults of missing members and ignoring unknown ones. Used by the save
// files of SaveHelper and by records that travel as JSON.
//
// A record declares its fields with a static function:
//   struct Progress {
//     int level = 1;
//     std::string name;
//     static constexpr auto JsonFields() {
//       return std::make_tuple(Orvo::Json::Field("level", &Progress::level),
//                              Orvo::Json::Field("name", &Progress::name));
//     }
//   };
// Field types: bool, integers, float, double, std::string, enums (as their number),
// std::vector of a field type, Engine::Vector2/Vector3/Color ({"x":..} / {"r":..}) and records.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/engine/errors.h"
#include "platform/engine/json_text.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace Orvo::Json {

using Value = nlohmann::ordered_json;

template <typename T, typename M>
struct FieldRef {
  const char* name;
  M T::*member;
};

template <typename T, typename M>
constexpr FieldRef<T, M> Field(const char* name, M T::*member) {
  return {name, member};
}

template <typename T>
concept Record = requires {
  T::JsonFields();
};

// Members and items are converted by qualified calls: an unqualified one would let
// argument-dependent lookup pick the engine's scene-field forms (Vector3 as [x, y, z]) wherever
// those are visible, and the save format would depend on what a file includes.
template <typename T>
Value ToJson(const T& value);
template <typename T>
void FromJson(const Value& json, T& out, std::string_view path);

namespace Detail {

// A float is written as the shortest decimal that reads back as the same float ("0.1", not
// 0.10000000149011612), as the engine's serialiser does.
inline double FloatAsDouble(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  char buffer[32];
  auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  double result = 0;
  std::from_chars(buffer, written.ptr, result);
  return result;
}

[[noreturn]] inline void Mismatch(std::string_view path, const char* expected, const Value& json) {
  throw Engine::FormatError("JSON member \"" + std::string(path) + "\" should be " + expected + ", got " +
                            json.type_name());
}

template <typename T>
void ReadInteger(const Value& json, T& out, std::string_view path) {
  if (json.is_number_integer()) {
    if (json.is_number_unsigned()) {
      auto v = json.get<uint64_t>();
      if (v > static_cast<uint64_t>(std::numeric_limits<T>::max()))
        Mismatch(path, "an integer in range", json);
      out = static_cast<T>(v);
      return;
    }
    auto v = json.get<int64_t>();
    if constexpr (std::is_signed_v<T>) {
      if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
          v > static_cast<int64_t>(std::numeric_limits<T>::max())) {
        Mismatch(path, "an integer in range", json);
      }
    } else {
      if (v < 0 || static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
        Mismatch(path, "an integer in range", json);
      }
    }
    out = static_cast<T>(v);
    return;
  }
  if (json.is_number_float()) {
    // Bounds as exact powers of two: double(INT64_MAX) rounds up to 2^63, which does not fit.
    constexpr int kBits = std::numeric_limits<T>::digits;
    const double upper = std::ldexp(1.0, kBits);
    const double lower = std::is_signed_v<T> ? -upper : 0.0;
    double v = json.get<double>();
    if (std::trunc(v) == v && v >= lower && v < upper) {
      out = static_cast<T>(v);
      return;
    }
    Mismatch(path, "an integer in range", json);
  }
  Mismatch(path, "an integer", json);
}

template <typename T>
void ReadMember(const Value& json, const char* name, T& out, std::string_view path) {
  auto it = json.find(name);
  if (it != json.end()) Orvo::Json::FromJson(*it, out, std::string(path) + "." + name);
}

}  // namespace Detail

template <typename T>
Value ToJson(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return Value(value);
  } else if constexpr (std::is_enum_v<T>) {
    return Value(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T>) {
    return Value(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return Value(Detail::FloatAsDouble(value));
  } else if constexpr (std::is_same_v<T, double>) {
    return Value(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return Value(value);
  } else if constexpr (std::is_same_v<T, Engine::Vector2>) {
    return Value{{"x", Detail::FloatAsDouble(value.x)}, {"y", Detail::FloatAsDouble(value.y)}};
  } else if constexpr (std::is_same_v<T, Engine::Vector3>) {
    return Value{{"x", Detail::FloatAsDouble(value.x)},
                 {"y", Detail::FloatAsDouble(value.y)},
                 {"z", Detail::FloatAsDouble(value.z)}};
  } else if constexpr (std::is_same_v<T, Engine::Color>) {
    return Value{{"r", Detail::FloatAsDouble(value.r)},
                 {"g", Detail::FloatAsDouble(value.g)},
                 {"b", Detail::FloatAsDouble(value.b)},
                 {"a", Detail::FloatAsDouble(value.a)}};
  } else if constexpr (Record<T>) {
    Value object = Value::object();
    std::apply(
        [&](const auto&... field) {
          ((object[field.name] = Orvo::Json::ToJson(value.*(field.member))), ...);
        },
        T::JsonFields());
    return object;
  } else {
    // std::vector
    Value array = Value::array();
    for (const auto& item : value) array.push_back(Orvo::Json::ToJson(item));
    return array;
  }
}

// Reads `json` into `out`; members missing from an object keep their value, unknown members
// are ignored, null keeps the value. A value of the wrong type raises Engine::FormatError
// naming the member's path.
template <typename T>
void FromJson(const Value& json, T& out, std::string_view path) {
  if (json.is_null()) return;
  if constexpr (std::is_same_v<T, bool>) {
    if (!json.is_boolean()) Detail::Mismatch(path, "a boolean", json);
    out = json.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    Detail::ReadInteger(json, raw, path);
    out = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T>) {
    Detail::ReadInteger(json, out, path);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!json.is_number()) Detail::Mismatch(path, "a number", json);
    out = static_cast<T>(json.get<double>());
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!json.is_string()) Detail::Mismatch(path, "a string", json);
    out = json.get<std::string>();
  } else if constexpr (std::is_same_v<T, Engine::Vector2>) {
    if (!json.is_object()) Detail::Mismatch(path, "an object", json);
    Detail::ReadMember(json, "x", out.x, path);
    Detail::ReadMember(json, "y", out.y, path);
  } else if constexpr (std::is_same_v<T, Engine::Vector3>) {
    if (!json.is_object()) Detail::Mismatch(path, "an object", json);
    Detail::ReadMember(json, "x", out.x, path);
    Detail::ReadMember(json, "y", out.y, path);
    Detail::ReadMember(json, "z", out.z, path);
  } else if constexpr (std::is_same_v<T, Engine::Color>) {
    if (!json.is_object()) Detail::Mismatch(path, "an object", json);
    Detail::ReadMember(json, "r", out.r, path);
    Detail::ReadMember(json, "g", out.g, path);
    Detail::ReadMember(json, "b", out.b, path);
    Detail::ReadMember(json, "a", out.a, path);
  } else if constexpr (Record<T>) {
    if (!json.is_object()) Detail::Mismatch(path, "an object", json);
    std::apply(
        [&](const auto&... field) { (Detail::ReadMember(json, field.name, out.*(field.member), path), ...); },
        T::JsonFields());
  } else {
    if (!json.is_array()) Detail::Mismatch(path, "an array", json);
    T items;
    for (size_t i = 0; i < json.size(); ++i) {
      typename T::value_type item{};
      Orvo::Json::FromJson(json[i], item, std::string(path) + "[" + std::to_string(i) + "]");
      items.push_back(std::move(item));
    }
    out = std::move(items);
  }
}

// Compact JSON text (invalid UTF-8 in texts becomes U+FFFD instead of failing).
inline std::string Dump(const Value& json) {
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Engine::FormatError when the text is not JSON, holds a number out of a double's range or
// nests deeper than Engine::kMaxJsonDepth.
inline Value Parse(std::string_view text) {
  return Engine::ParseJson<Value>(text);
}

}  // namespace Orvo::Json

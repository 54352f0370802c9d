/*
 * Converts between JSON values and the engine's field types. The readers accept a few shapes for
 * each type and raise FormatError, with the offending value in its text, for the rest; vectors,
 * rotations and colors share one helper that checks length and elements. Assets differ: a value of
 * the right shape whose asset cannot be had is logged and read as null. The writers produce shapes
 * that the matching readers accept.
 */
#include "platform/engine/field_value.h"

#include <cmath>
#include <limits>

#include "platform/engine/errors.h"
#include "platform/engine/json_text.h"
#include "platform/engine/log.h"

namespace Engine {

namespace {

std::string Shown(const nlohmann::json& value) {
  return DescribeJson(value);
}

// Callers index the result up to minCount without a check of their own, relying on the length test
// here. With equal bounds the message gives one number, otherwise a range such as "3 to 4".
std::vector<float> Numbers(const nlohmann::json& value, size_t minCount, size_t maxCount, const char* what) {
  if (!value.is_array() || value.size() < minCount || value.size() > maxCount) {
    throw FormatError(std::string("Expected ") + what + " as an array of " + std::to_string(minCount) +
                      (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) +
                      " numbers: " + Shown(value));
  }
  std::vector<float> out;
  for (const auto& item : value) {
    if (!item.is_number())
      throw FormatError(std::string("Expected numbers in ") + what + ": " + Shown(value));
    out.push_back(item.get<float>());
  }
  return out;
}

}  // namespace

bool BoolFromJson(const nlohmann::json& value) {
  if (value.is_boolean()) return value.get<bool>();
  // Integers count as bools, 0 being false and others true; a float such as 1.0 is refused.
  if (value.is_number_integer()) return value.get<int64_t>() != 0;
  throw FormatError("Expected a bool: " + Shown(value));
}

int IntFromJson(const nlohmann::json& value) {
  // Tested before the signed read below: 18446744073709551615 read as int64_t would wrap to -1 and
  // pass the range check.
  if (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())) {
    throw FormatError("Integer out of range: " + Shown(value));
  }
  if (value.is_number_integer()) {
    int64_t v = value.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
      throw FormatError("Integer out of range: " + Shown(value));
    }
    return static_cast<int>(v);
  }
  if (value.is_number_float()) {
    double d = value.get<double>();
    // Whole floats are taken, so 3.0 gives 3, while 3.5 falls through to the throw at the end. The
    // bound comes before the cast because converting a double outside int's range is undefined.
    if (d == std::floor(d) && std::abs(d) <= std::numeric_limits<int>::max()) return static_cast<int>(d);
  }
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  throw FormatError("Expected an integer: " + Shown(value));
}

float FloatFromJson(const nlohmann::json& value) {
  if (value.is_number()) return value.get<float>();
  throw FormatError("Expected a number: " + Shown(value));
}

double DoubleFromJson(const nlohmann::json& value) {
  if (value.is_number()) return value.get<double>();
  throw FormatError("Expected a number: " + Shown(value));
}

std::string StringFromJson(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  // A null is an empty text here, not an error.
  if (value.is_null()) return std::string();
  throw FormatError("Expected a text: " + Shown(value));
}

Vector2 Vector2FromJson(const nlohmann::json& value) {
  auto n = Numbers(value, 2, 2, "a Vector2");
  return {n[0], n[1]};
}

Vector3 Vector3FromJson(const nlohmann::json& value) {
  auto n = Numbers(value, 3, 3, "a Vector3");
  return {n[0], n[1], n[2]};
}

Vector4 Vector4FromJson(const nlohmann::json& value) {
  auto n = Numbers(value, 4, 4, "a Vector4");
  return {n[0], n[1], n[2], n[3]};
}

Quaternion QuaternionFromJson(const nlohmann::json& value) {
  auto n = Numbers(value, 3, 4, "a rotation");
  // Three numbers are Euler angles. Four are the components themselves, scaled to unit length, so
  // values rounded in a file still give a rotation.
  if (n.size() == 3) return Quaternion::Euler(n[0], n[1], n[2]);
  return Quaternion(n[0], n[1], n[2], n[3]).normalized();
}

Color ColorFromJson(const nlohmann::json& value) {
  auto n = Numbers(value, 3, 4, "a Color");
  // Without a fourth number the color is opaque.
  return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

nlohmann::json ToJson(const Vector2& v) {
  return nlohmann::json::array({v.x, v.y});
}
nlohmann::json ToJson(const Vector3& v) {
  return nlohmann::json::array({v.x, v.y, v.z});
}
nlohmann::json ToJson(const Vector4& v) {
  return nlohmann::json::array({v.x, v.y, v.z, v.w});
}
// Writes four numbers, never three, so QuaternionFromJson does not take them for Euler angles.
nlohmann::json ToJson(const Quaternion& q) {
  return nlohmann::json::array({q.x, q.y, q.z, q.w});
}
nlohmann::json ToJson(const Color& c) {
  return nlohmann::json::array({c.r, c.g, c.b, c.a});
}

int EnumFromJson(const std::vector<std::pair<std::string, int>>& members, const nlohmann::json& value,
                 const std::string& fieldName) {
  if (value.is_string()) {
    for (const auto& [name, v] : members) {
      if (name == value.get<std::string>()) return v;
    }
    throw FormatError("Unknown member " + Shown(value) + " of the enum field " + fieldName);
  }
  // A number is not looked up among the members; only its int range is checked.
  if (value.is_number_integer()) return IntFromJson(value);
  throw FormatError("Expected an enum member name for " + fieldName + ": " + Shown(value));
}

std::shared_ptr<Asset> AssetFromJson(const nlohmann::json& value, bool (*fits)(const Asset*),
                                     const std::string& typeName) {
  if (value.is_null()) return nullptr;
  if (!value.is_object() || !value.contains("asset") || !value["asset"].is_string()) {
    throw FormatError("Expected {\"asset\": \"Path/Name\"} or null: " + Shown(value));
  }
  std::string path = value["asset"].get<std::string>();
  std::shared_ptr<Asset> asset;
  // Only a HostError is absorbed here; other exceptions reach the caller.
  try {
    asset = Resources::Load(path);
  } catch (const HostError& e) {
    Log::Error("Asset \"" + path + "\" cannot be loaded: " + e.what() + "; the field stays empty");
    return nullptr;
  }
  if (!asset) {
    Log::Error("Missing asset \"" + path + "\" (" + typeName + "); the field stays empty");
    return nullptr;
  }
  if (!fits(asset.get())) {
    Log::Error("Asset \"" + path + "\" is not a " + typeName + "; the field stays empty");
    return nullptr;
  }
  return asset;
}

nlohmann::json AssetToJson(const Asset* asset) {
  // Becomes a JSON null, which AssetFromJson reads back as no asset.
  if (!asset) return nullptr;
  return {{"asset", asset->path()}};
}

void ThrowNotAList(const nlohmann::json& json) {
  throw FormatError("Expected a list: " + Shown(json));
}

}  // namespace Engine

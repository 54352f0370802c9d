/*
 * Turns JSON values into typed task fields and variable values. A field table looks up each JSON
 * member by name and runs the bind function stored for it, which reads a literal, an enum member
 * or a resource, or attaches the field to a tree variable. The converters throw FormatError with
 * the reason alone; the table adds the field name as the exception passes outward, so nested
 * records build up a dotted path.
 */
#include "platform/bt/task_field.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "platform/engine/field_value.h"
#include "platform/engine/json_text.h"
#include "platform/engine/resources.h"

namespace Engine {

namespace {

std::string Shown(const nlohmann::json& value) {
  return DescribeJson(value);
}

[[noreturn]] void Expected(const char* what, const nlohmann::json& value) {
  throw FormatError(std::string("expected ") + what + ", got " + Shown(value));
}

// The engine's converters phrase their own messages; keep them but make them one style.
template <class F>
auto Converted(F convert, const nlohmann::json& value) {
  try {
    return convert(value);
  } catch (const FormatError& e) {
    // Only the first letter changes, so "Expected a list" becomes "expected a list". The cast to
    // unsigned char is needed because tolower is undefined for negative char values.
    std::string message = e.what();
    if (!message.empty())
      message[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(message[0])));
    throw FormatError(message);
  }
}

}  // namespace

// Has three outcomes: false for a value without "var", true for {"var": "speed"}, and FormatError
// for an object that has "var" but breaks the form, such as {"var": ""} or {"var": "speed", "x":
// 1}. A malformed binding is thus reported instead of being read as a literal.
bool IsVariableBinding(const nlohmann::json& value) {
  if (!value.is_object() || !value.contains("var")) return false;
  if (value.size() != 1) throw FormatError("a variable binding holds only \"var\": " + Shown(value));
  const auto& name = value.at("var");
  if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
    throw FormatError("a variable binding names the variable as text: " + Shown(value));
  }
  return true;
}

template <>
Ref<GameObject> LiteralFromJson<Ref<GameObject>>(const nlohmann::json& value) {
  if (!value.is_null()) Expected("null (an object literal is always none)", value);
  return Ref<GameObject>();
}

template <>
std::string LiteralFromJson<std::string>(const nlohmann::json& value) {
  if (!value.is_string()) Expected("a text", value);
  return value.get<std::string>();
}

template <>
int LiteralFromJson<int>(const nlohmann::json& value) {
  if (value.is_number_integer()) {
    // The JSON library keeps signed and unsigned integers apart, so each is compared in its own
    // type. With a 32-bit int, 3000000000 is tested as uint64_t against 2147483647 and refused,
    // while -5 takes the int64_t branch and passes. Reading a huge unsigned value as int64_t first
    // could wrap it into range.
    if (value.is_number_unsigned() ? value.get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())
                                   : (value.get<int64_t>() < std::numeric_limits<int>::min() ||
                                      value.get<int64_t>() > std::numeric_limits<int>::max())) {
      Expected("an integer in range", value);
    }
    return static_cast<int>(value.get<int64_t>());
  }
  Expected("an integer", value);
}

template <>
float LiteralFromJson<float>(const nlohmann::json& value) {
  // Integers pass as well: 3 becomes 3.0f.
  if (!value.is_number()) Expected("a number", value);
  return value.get<float>();
}

template <>
bool LiteralFromJson<bool>(const nlohmann::json& value) {
  if (!value.is_boolean()) Expected("true or false", value);
  return value.get<bool>();
}

template <>
Vector3 LiteralFromJson<Vector3>(const nlohmann::json& value) {
  return Converted(&Vector3FromJson, value);
}

template <>
Color LiteralFromJson<Color>(const nlohmann::json& value) {
  return Converted(&ColorFromJson, value);
}

template <>
Quaternion LiteralFromJson<Quaternion>(const nlohmann::json& value) {
  return Converted(&QuaternionFromJson, value);
}

template <>
std::vector<int> LiteralFromJson<std::vector<int>>(const nlohmann::json& value) {
  if (!value.is_array()) Expected("an array of integers", value);
  std::vector<int> out;
  out.reserve(value.size());
  for (const auto& item : value) {
    // Tested here so that an item of the wrong type reports the whole array; an integer out of
    // range is reported by itself from LiteralFromJson<int>.
    if (!item.is_number_integer()) Expected("an array of integers", value);
    out.push_back(LiteralFromJson<int>(item));
  }
  return out;
}

// The result must hold the alternative that belongs to kind, because BindShared compares only
// kinds before it calls std::get<T> on the stored value.
VariableValue VariableValueFromJson(VariableKind kind, const nlohmann::json& value) {
  switch (kind) {
    case VariableKind::Object:
      return LiteralFromJson<Ref<GameObject>>(value);
    case VariableKind::Text:
      return LiteralFromJson<std::string>(value);
    case VariableKind::Int:
      return LiteralFromJson<int>(value);
    case VariableKind::Float:
      return LiteralFromJson<float>(value);
    case VariableKind::Bool:
      return LiteralFromJson<bool>(value);
    case VariableKind::Vector3:
      return LiteralFromJson<Vector3>(value);
    case VariableKind::Color:
      return LiteralFromJson<Color>(value);
    case VariableKind::Rotation:
      return LiteralFromJson<Quaternion>(value);
    case VariableKind::IntArray:
      return LiteralFromJson<std::vector<int>>(value);
  }
  throw FormatError("unknown variable kind");
}

// The index serves both vectors: a result of 2 means variables_[2] and its storage values_[2], so
// the two must run parallel.
int BindContext::FindVariable(std::string_view name) const {
  for (size_t i = 0; i < variables_.size(); ++i) {
    if (variables_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const TaskField* TaskFieldTable::Find(std::string_view name) const {
  for (const auto& field : fields_) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

void TaskFieldTable::Add(TaskField field) {
  // Find returns the first match, so a second entry of the same name could never be reached.
  // Appending may move the fields, so a pointer obtained from Find does not outlast an Add.
  if (Find(field.name)) throw ArgumentError("Tree task field registered twice: " + field.name);
  fields_.push_back(std::move(field));
}

// object must be of the type the table was built for, since the bind functions cast it without a
// check. Fields absent from the JSON keep their values, and those bound before a failure stay
// bound.
void TaskFieldTable::BindAll(void* object, const nlohmann::json& fields, BindContext& context) const {
  if (!fields.is_object()) throw FieldBindError("fields", "expected an object, got " + Shown(fields));
  for (const auto& [name, value] : fields.items()) {
    const TaskField* field = Find(name);
    if (!field) throw FieldBindError(name, "unknown field");
    // The order of the handlers matters, as FieldBindError is itself a FormatError. When the
    // record field "Param" fails on its inner "Type", the first handler makes the path
    // "Param.Type" and leaves the reason alone.
    try {
      field->bind(object, value, context);
    } catch (const FieldBindError& e) {
      throw FieldBindError(name + "." + e.path(), e.reason());
    } catch (const FormatError& e) {
      throw FieldBindError(name, e.what());
    }
  }
}

void TaskFieldTable::BindEach(void* object, const nlohmann::json& fields, BindContext& context,
                              std::vector<FieldBindError>& faults) const {
  if (!fields.is_object()) {
    faults.emplace_back("fields", "expected an object, got " + Shown(fields));
    return;
  }
  for (const auto& [name, value] : fields.items()) {
    try {
      // Wrapping each member in an object of its own lets BindAll do the lookup and the naming
      // while a failure ends only that member. Exceptions other than FieldBindError still leave
      // the loop and reach the caller.
      BindAll(object, nlohmann::json::object({{name, value}}), context);
    } catch (const FieldBindError& e) {
      faults.push_back(e);
    }
  }
}

void TaskFieldValue<std::shared_ptr<ObjectTemplate>>::Bind(std::shared_ptr<ObjectTemplate>& slot,
                                                           const nlohmann::json& value, BindContext&) {
  if (value.is_null()) {
    slot.reset();
    return;
  }
  if (!value.is_string()) Expected("an object template path", value);
  std::shared_ptr<Asset> asset;
  try {
    asset = Resources::Load(value.get<std::string>());
  } catch (const FormatError& e) {
    throw FormatError("object template " + Shown(value) + " does not load: " + e.what());
  }
  // A null asset and an asset of another type both come out null here, so one test covers both.
  // The slot is assigned last and keeps its old template on failure.
  auto found = std::dynamic_pointer_cast<ObjectTemplate>(asset);
  if (!found) throw FormatError("no object template at " + Shown(value));
  slot = std::move(found);
}

void TaskFieldValue<TaskStatus>::Bind(TaskStatus& slot, const nlohmann::json& value, BindContext&) {
  static const std::vector<std::pair<std::string, int>> members{
      {"Inactive", 0}, {"Failure", 1}, {"Success", 2}, {"Running", 3}};
  if (IsVariableBinding(value)) throw FormatError("a plain field cannot be bound to a variable");
  // EnumValueFromJson lets through integers that are no member, so the range is tested here: 3 is
  // Running, 4 is refused.
  int v = EnumValueFromJson(members, value);
  if (v < 0 || v > 3) Expected("a task status", value);
  slot = static_cast<TaskStatus>(v);
}

int EnumValueFromJson(const std::vector<std::pair<std::string, int>>& members, const nlohmann::json& value) {
  if (value.is_string()) {
    for (const auto& [name, v] : members) {
      if (name == value.get_ref<const std::string&>()) return v;
    }
    std::string names;
    // names is still empty at the first member, so separators fall only between names.
    for (const auto& [name, v] : members) names += (names.empty() ? "" : ", ") + name;
    throw FormatError("unknown member " + Shown(value) + " (members: " + names + ")");
  }
  if (value.is_number_integer()) return LiteralFromJson<int>(value);
  Expected("a member name or an integer", value);
}

}  // namespace Engine

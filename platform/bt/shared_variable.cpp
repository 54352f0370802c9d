/*
 * Maps variable kinds to their asset names and back through one shared table, and supplies each
 * kind's default as a variant that already holds the alternative belonging to that kind.
 */
#include "platform/bt/shared_variable.h"

#include <array>
#include <string_view>

namespace Engine {

namespace {

struct KindName {
  VariableKind kind;
  const char* name;
};

constexpr std::array<KindName, 9> kKindNames{{
    {VariableKind::Object, "object"},
    {VariableKind::Text, "text"},
    {VariableKind::Int, "int"},
    {VariableKind::Float, "float"},
    {VariableKind::Bool, "bool"},
    {VariableKind::Vector3, "vector3"},
    {VariableKind::Color, "color"},
    {VariableKind::Rotation, "rotation"},
    {VariableKind::IntArray, "intArray"},
}};

}  // namespace

const char* VariableKindName(VariableKind kind) {
  for (const auto& entry : kKindNames) {
    if (entry.kind == kind) return entry.name;
  }
  return "?";
}

// kind is written only on a match, so the caller's value survives a failed lookup.
bool VariableKindFromName(std::string_view name, VariableKind& kind) {
  for (const auto& entry : kKindNames) {
    if (name == entry.name) {
      kind = entry.kind;
      return true;
    }
  }
  return false;
}

VariableValue DefaultVariableValue(VariableKind kind) {
  switch (kind) {
    case VariableKind::Object:
      return Ref<GameObject>();
    case VariableKind::Text:
      return std::string();
    case VariableKind::Int:
      // The literal's type picks the variant alternative: 0 gives int, 0.0f float and false bool.
      return 0;
    case VariableKind::Float:
      return 0.0f;
    case VariableKind::Bool:
      return false;
    case VariableKind::Vector3:
      return Vector3();
    case VariableKind::Color:
      return Color();
    case VariableKind::Rotation:
      return Quaternion::identity;
    case VariableKind::IntArray:
      return std::vector<int>();
  }
  // Reached only for a value outside the enumerators, which then counts as a null object.
  return Ref<GameObject>();
}

}  // namespace Engine

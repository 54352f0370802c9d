// Tree variables and the task fields that read them. A tree asset declares named, typed
// variables; each tree component holds its own copy. A task field of type SharedVariable<T>
// is bound, when the tree is built, either to one of those variables (tasks bound to the same
// variable see each other's writes) or to a literal of its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/engine/object.h"
#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace Engine {

class GameObject;

// The order matches the alternatives of VariableValue.
enum class VariableKind : uint8_t { Object, Text, Int, Float, Bool, Vector3, Color, Rotation, IntArray };

using VariableValue = std::variant<Ref<GameObject>, std::string, int, float, bool, Vector3, Color, Quaternion,
                                   std::vector<int>>;

// The name used in tree assets ("object", "text", "int", "float", "bool", "vector3", "color",
// "rotation", "intArray").
const char* VariableKindName(VariableKind kind);
// false when the name is none of them.
bool VariableKindFromName(std::string_view name, VariableKind& kind);
// The kind's default value: null object, empty text, zero numbers, false, zero vector, colour
// (0, 0, 0, 0), identity rotation, empty array.
VariableValue DefaultVariableValue(VariableKind kind);

template <class T>
struct VariableKindOf;
template <>
struct VariableKindOf<Ref<GameObject>> {
  static constexpr VariableKind value = VariableKind::Object;
};
template <>
struct VariableKindOf<std::string> {
  static constexpr VariableKind value = VariableKind::Text;
};
template <>
struct VariableKindOf<int> {
  static constexpr VariableKind value = VariableKind::Int;
};
template <>
struct VariableKindOf<float> {
  static constexpr VariableKind value = VariableKind::Float;
};
template <>
struct VariableKindOf<bool> {
  static constexpr VariableKind value = VariableKind::Bool;
};
template <>
struct VariableKindOf<Vector3> {
  static constexpr VariableKind value = VariableKind::Vector3;
};
template <>
struct VariableKindOf<Color> {
  static constexpr VariableKind value = VariableKind::Color;
};
template <>
struct VariableKindOf<Quaternion> {
  static constexpr VariableKind value = VariableKind::Rotation;
};
template <>
struct VariableKindOf<std::vector<int>> {
  static constexpr VariableKind value = VariableKind::IntArray;
};

// A task field that reads and writes either a tree variable or its own literal. Copies share
// the bound variable (or copy the literal).
template <class T>
class SharedVariable {
 public:
  using ValueType = T;
  static constexpr VariableKind kKind = VariableKindOf<T>::value;

  SharedVariable() = default;
  SharedVariable(T literal) : local_(std::move(literal)) {}

  const T& Value() const { return bound_ ? *bound_ : local_; }
  void SetValue(T value) {
    if (bound_) {
      *bound_ = std::move(value);
    } else {
      local_ = std::move(value);
    }
  }

  // The name of the bound tree variable; empty for a literal.
  const std::string& Name() const { return name_ ? *name_ : EmptyName(); }
  bool IsBound() const { return bound_ != nullptr; }

  // Binds to a variable's storage, which must outlive this field (the tree owns both).
  void Bind(T* storage, const std::string* name) {
    bound_ = storage;
    name_ = name;
  }
  // Holds value as a literal of its own.
  void SetLiteral(T value) {
    bound_ = nullptr;
    name_ = nullptr;
    local_ = std::move(value);
  }

 private:
  static const std::string& EmptyName() {
    static const std::string empty;
    return empty;
  }
  static T InitialValue() {
    if constexpr (std::is_same_v<T, Quaternion>) {
      return Quaternion::identity;
    } else {
      return T{};
    }
  }

  T* bound_ = nullptr;
  const std::string* name_ = nullptr;
  T local_ = InitialValue();
};

using SharedGameObject = SharedVariable<Ref<GameObject>>;
using SharedString = SharedVariable<std::string>;
using SharedInt = SharedVariable<int>;
using SharedFloat = SharedVariable<float>;
using SharedBool = SharedVariable<bool>;
using SharedVector3 = SharedVariable<Vector3>;
using SharedColor = SharedVariable<Color>;
using SharedQuaternion = SharedVariable<Quaternion>;
using SharedIntArray = SharedVariable<std::vector<int>>;

}  // namespace Engine

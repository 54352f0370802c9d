// How field values of each supported C++ type are described and converted to and from the
// JSON of scene files and scripts: numbers, text, vectors and colours as number arrays,
// references as objects (resolved by the scene loader), lists as arrays.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/component_type.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"

namespace Engine {

// Only declared here. The Ref specialization casts with dynamic_cast, which needs the complete
// class, so code that describes or sets a Ref<GameObject> field must include its full definition.
class GameObject;

// JSON conversions shared with the scene loader; FormatError names the offending value.
bool BoolFromJson(const nlohmann::json& value);
int IntFromJson(const nlohmann::json& value);
float FloatFromJson(const nlohmann::json& value);
double DoubleFromJson(const nlohmann::json& value);
std::string StringFromJson(const nlohmann::json& value);
Vector2 Vector2FromJson(const nlohmann::json& value);
Vector3 Vector3FromJson(const nlohmann::json& value);
Vector4 Vector4FromJson(const nlohmann::json& value);
// [x, y, z, w], or three Euler angles in degrees.
Quaternion QuaternionFromJson(const nlohmann::json& value);
// [r, g, b] or [r, g, b, a].
Color ColorFromJson(const nlohmann::json& value);
// The ToJson overloads are picked by argument type. A new number-array type needs one of these and
// a matching reader before it can use SimpleFieldValue.
nlohmann::json ToJson(const Vector2& v);
nlohmann::json ToJson(const Vector3& v);
nlohmann::json ToJson(const Vector4& v);
nlohmann::json ToJson(const Quaternion& q);
nlohmann::json ToJson(const Color& c);
int EnumFromJson(const std::vector<std::pair<std::string, int>>& members, const nlohmann::json& value,
                 const std::string& fieldName);

// Declared without a body, so a field of an unsupported type fails to compile instead of being
// converted wrongly. The second parameter exists for std::enable_if conditions in partial
// specializations.
template <class V, class = void>
struct FieldValue;

// Shared base for types that convert by one function. The kind and the reader are template
// arguments, so a specialization needs no code of its own and the reader is fixed at compile time.
template <FieldKind K, class V, V (*From)(const nlohmann::json&)>
struct SimpleFieldValue {
  // Tells callers which pair of functions to use: ToJson and FromJson when false, GetRefs and
  // SetRefs when true.
  static constexpr bool kIsRef = false;
  static FieldInfo Describe(std::string name) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = K;
    return f;
  }
  // Numbers, bool and std::string convert to JSON implicitly, so returning the value is enough.
  // Other types need one of the free overloads.
  static nlohmann::json ToJson(const V& v) {
    if constexpr (std::is_arithmetic_v<V> || std::is_same_v<V, std::string>) {
      return v;
    } else {
      // The namespace must be spelled out: inside this struct a plain ToJson finds the member
      // itself, which would call itself without end.
      return Engine::ToJson(v);
    }
  }
  static V FromJson(const nlohmann::json& json) { return From(json); }
};

template <>
struct FieldValue<bool> : SimpleFieldValue<FieldKind::Bool, bool, &BoolFromJson> {};
template <>
struct FieldValue<int> : SimpleFieldValue<FieldKind::Int, int, &IntFromJson> {};
template <>
struct FieldValue<float> : SimpleFieldValue<FieldKind::Float, float, &FloatFromJson> {};
template <>
struct FieldValue<double> : SimpleFieldValue<FieldKind::Double, double, &DoubleFromJson> {};
template <>
struct FieldValue<std::string> : SimpleFieldValue<FieldKind::String, std::string, &StringFromJson> {};
template <>
struct FieldValue<Vector2> : SimpleFieldValue<FieldKind::Vector2, Vector2, &Vector2FromJson> {};
template <>
struct FieldValue<Vector3> : SimpleFieldValue<FieldKind::Vector3, Vector3, &Vector3FromJson> {};
template <>
struct FieldValue<Vector4> : SimpleFieldValue<FieldKind::Vector4, Vector4, &Vector4FromJson> {};
template <>
struct FieldValue<Quaternion> : SimpleFieldValue<FieldKind::Quaternion, Quaternion, &QuaternionFromJson> {};
template <>
struct FieldValue<Color> : SimpleFieldValue<FieldKind::Color, Color, &ColorFromJson> {};

// The description of a field kept as JSON; a FieldValue of such a type derives from it and adds
// its own ToJson and FromJson.
struct JsonFieldValue {
  static constexpr bool kIsRef = false;
  static FieldInfo Describe(std::string name) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldKind::Json;
    return f;
  }
};

// JSON fields pass through unchanged in both directions, so a null or a value of any shape is
// accepted here without a FormatError.
template <>
struct FieldValue<nlohmann::json> : JsonFieldValue {
  static nlohmann::json ToJson(const nlohmann::json& v) { return v; }
  static nlohmann::json FromJson(const nlohmann::json& json) { return json; }
};

// References have no JSON functions here. They travel as Object pointers, which lets the scene
// loader find the objects first and hand them over through SetRefs.
template <class U>
struct FieldValue<Ref<U>> {
  static constexpr bool kIsRef = true;
  static FieldInfo Describe(std::string name) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldKind::ObjectRef;
    if constexpr (std::is_same_v<U, GameObject>) {
      f.refType = "Engine.GameObject";
    } else {
      f.refType = ClassNameOf(typeid(U));
    }
    // The cast accepts objects of classes derived from U as well. It gives null for a null object,
    // so null is not accepted.
    f.accepts = [](const Object* o) { return dynamic_cast<const U*>(o) != nullptr; };
    return f;
  }
  // The list has one entry even when Get gives null, so a caller sees an empty reference as a null
  // entry, not as a missing one.
  static std::vector<Object*> GetRefs(const Ref<U>& ref) { return {ref.Get()}; }
  // Only the first entry counts. An empty list clears the reference, and an object that is not a U
  // is cast to null before it reaches the Ref.
  static void SetRefs(Ref<U>& ref, const std::vector<Object*>& refs) {
    ref = refs.empty() ? Ref<U>() : Ref<U>(dynamic_cast<U*>(refs.front()));
  }
};

// {"asset": "Path/Name"} loaded through Resources, or null. A missing asset, or one of another
// type, is logged and gives none; a value of another shape raises FormatError.
std::shared_ptr<Asset> AssetFromJson(const nlohmann::json& value, bool (*fits)(const Asset*),
                                     const std::string& typeName);
nlohmann::json AssetToJson(const Asset* asset);

// Chosen only when A derives from Asset. A shared_ptr to another type falls back to the undefined
// primary template and does not compile.
template <class A>
struct FieldValue<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
  static constexpr bool kIsRef = false;
  static FieldInfo Describe(std::string name) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldKind::Asset;
    f.refType = ClassNameOf(typeid(A));
    return f;
  }
  static nlohmann::json ToJson(const std::shared_ptr<A>& asset) { return AssetToJson(asset.get()); }
  // AssetFromJson works on the base class, so the lambda carries the test for A into it. The final
  // cast shares ownership with the loaded asset and keeps a null result null.
  static std::shared_ptr<A> FromJson(const nlohmann::json& json) {
    return std::dynamic_pointer_cast<A>(AssetFromJson(
        json, [](const Asset* a) { return dynamic_cast<const A*>(a) != nullptr; }, ClassNameOf(typeid(A))));
  }
};

// True for a shared_ptr to an Asset type and for a vector of such pointers, false for the rest. It
// can be asked about any type, even one without a FieldValue.
template <class V>
inline constexpr bool kIsAssetField = false;
template <class A>
inline constexpr bool kIsAssetField<std::shared_ptr<A>> = std::is_base_of_v<Asset, A>;
template <class A>
inline constexpr bool kIsAssetField<std::vector<std::shared_ptr<A>>> = std::is_base_of_v<Asset, A>;

// Lists build on the FieldValue of their element. Both function pairs are declared, but a template
// member is compiled only when used, so std::vector<int> is valid although GetRefs would not
// compile for it.
template <class E>
struct FieldValue<std::vector<E>> {
  static constexpr bool kIsRef = FieldValue<E>::kIsRef;
  // Kind, refType and accepts describe the element, and only isList marks the list:
  // std::vector<float> gives kind Float with isList set.
  static FieldInfo Describe(std::string name) {
    FieldInfo f = FieldValue<E>::Describe(std::move(name));
    f.isList = true;
    return f;
  }
  static nlohmann::json ToJson(const std::vector<E>& values) {
    // Starts as an array because a default JSON value is null; an empty vector is thus written as
    // [].
    nlohmann::json out = nlohmann::json::array();
    for (const auto& v : values) out.push_back(FieldValue<E>::ToJson(v));
    return out;
  }
  // Defined below ThrowNotAList: that call does not depend on E, so its name must be declared
  // before the body.
  static std::vector<E> FromJson(const nlohmann::json& json);
  static std::vector<Object*> GetRefs(const std::vector<E>& values) {
    std::vector<Object*> out;
    for (const auto& v : values) out.push_back(v.Get());
    return out;
  }
  // Replaces the whole list. Each object goes through the element's SetRefs as a list of one, so a
  // null or unfitting object still takes its place and later entries keep their index.
  static void SetRefs(std::vector<E>& values, const std::vector<Object*>& refs) {
    values.clear();
    for (Object* o : refs) {
      E one;
      FieldValue<E>::SetRefs(one, {o});
      values.push_back(one);
    }
  }
};

void ThrowNotAList(const nlohmann::json& json);

template <class E>
std::vector<E> FieldValue<std::vector<E>>::FromJson(const nlohmann::json& json) {
  // The loop below relies on this call not returning, since iterating a JSON object would read its
  // member values as list elements.
  if (!json.is_array()) ThrowNotAList(json);
  std::vector<E> out;
  out.reserve(json.size());
  // An element of the wrong shape raises from here, and because out is local the caller's own list
  // is left untouched.
  for (const auto& item : json) out.push_back(FieldValue<E>::FromJson(item));
  return out;
}

}  // namespace Engine

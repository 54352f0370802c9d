// The descriptor of a component type: its registry name (a script path without "host."), a
// factory, which per-frame hooks it overrides and its field table. One table per type serves
// scene loading, script field access, set-by-name and instantiation.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Engine {

class Component;
class Object;

enum class FieldKind {
  Bool,
  Int,
  Float,
  Double,
  String,
  Vector2,
  Vector3,
  Vector4,
  Quaternion,
  Color,
  Enum,       // by member name
  ObjectRef,  // a game object or a component, {"ref": path, "component": type}
  Json,       // any other value, kept as JSON
  Asset,      // a Resources asset, {"asset": "Path/Name"}
};

struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Json;
  // A list of values or references (a JSON array in scene files).
  bool isList = false;
  // ObjectRef: the referenced component's registry name, or "Engine.GameObject". Asset: the
  // asset class ("ObjectTemplate").
  std::string refType;
  // Enum: member names and values.
  std::vector<std::pair<std::string, int>> enumMembers;

  // Values (every kind but ObjectRef): read as JSON, write from JSON (FormatError on a value
  // of the wrong shape). Null when the field cannot be written.
  std::function<nlohmann::json(const Component&)> get;
  std::function<void(Component&, const nlohmann::json&)> set;
  // ObjectRef: the referenced objects (one for a single reference; nullptr entries for none).
  std::function<std::vector<Object*>(const Component&)> getRefs;
  std::function<void(Component&, const std::vector<Object*>&)> setRefs;
  // ObjectRef lists whose items carry more than the reference (a bound listener's method): the
  // loader hands over the items with the resolved objects.
  std::function<void(Component&, const std::vector<Object*>&, const nlohmann::json&)> setRefsFrom;
  // Those items as the component holds them (the references left out), for copies and the
  // scene writer.
  std::function<nlohmann::json(const Component&)> getItems;
  // ObjectRef lists of records: the member of each item that holds its reference ("end");
  // empty when the item is the reference itself ({"ref": path, ...}).
  std::string itemRef;
  // ObjectRef: whether an object fits the reference's type.
  std::function<bool(const Object*)> accepts;
  // Copies the value from a source component as it is (Instantiate); when null, the copy goes
  // through get and set. Asset fields set it, so a copy needs no second load.
  std::function<void(Component&, const Component&)> copy;
};

// A method by name. Messages (GameObject::SendMessage) and scene-bound event listeners call the
// parameterless ones through `invoke`; the reflection registry (core/reflection.h) keeps typed
// methods, overloads included, in the same table and calls them through `call`.
struct MethodInfo {
  std::string name;
  // Null for a method that messages and listeners do not reach.
  std::function<void(Component&)> invoke;
  std::vector<std::type_index> parameterTypes;
  bool isStatic = false;
  // self: the object (the registered class's own address; null for a static method); args
  // hold exactly parameterTypes. An empty result is no value (void).
  std::function<std::any(void* self, const std::vector<std::any>& args)> call;
};

struct ComponentType {
  // Registry name; empty until the type is registered.
  std::string name;
  // The C++ class name without namespace, for messages ("MessageManager").
  std::string className;
  std::function<std::unique_ptr<Component>()> create;  // null when abstract
  bool (*isInstance)(const Component*) = nullptr;
  bool hasUpdate = false;
  bool hasFixedUpdate = false;
  bool hasLateUpdate = false;
  std::vector<FieldInfo> fields;
  // The method table beside the field table.
  std::vector<MethodInfo> methods;
  // Properties whose setter runs the component's own work (the authoring tools' lay-outs):
  // set by name from tools (`roadnest author ... set`), never by scene loads or copies, which
  // set the fields behind them.
  std::vector<FieldInfo> properties;

  const FieldInfo* FindField(std::string_view fieldName) const;
  // The method of that name that messages reach (one with `invoke`).
  const MethodInfo* FindMethod(std::string_view methodName) const;
  const FieldInfo* FindProperty(std::string_view propertyName) const;
};

// "Template::InitManager" or a mangled name -> "InitManager".
std::string ClassNameOf(const std::type_info& type);

// The descriptor of T, created on first use. Its name and fields are filled when a Register...
// function registers T (ComponentRegistry::Register).
template <class T>
ComponentType& TypeOf() {
  static ComponentType* type = [] {
    auto* t = new ComponentType();
    t->className = ClassNameOf(typeid(T));
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      t->create = [] { return std::unique_ptr<Component>(new T()); };
    }
    t->isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    t->hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    t->hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    t->hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    return t;
  }();
  return *type;
}

}  // namespace Engine

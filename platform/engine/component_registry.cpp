/*
 * Keeps the table from type names to component descriptors and answers lookups by name. A
 * registration passes through Add, which checks the name and empties the descriptor's tables
 * before the builder fills them again. The descriptors live outside the registry, which holds only
 * pointers to them, so Reset has to clean each one before it drops the map.
 */
#include "platform/engine/component_registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/engine/playable_asset.h"
#include "platform/engine/transform.h"

namespace Engine {

std::string ClassNameOf(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, so it has to be released with free. If it
  // fails, the mangled name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Drop template arguments' namespaces only at the outer level: "A::B<C::D>" -> "B<C::D>".
  size_t depth = 0;
  size_t cut = std::string::npos;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '<') ++depth;
    if (name[i] == '>') --depth;
    // The last "::" outside angle brackets wins. In "A::B<C::D>" the cut lands on index 2, the
    // second colon, and the name starts at 3; the "::" inside the brackets is at depth 1 and is
    // passed over.
    if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') cut = i + 1;
  }
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

namespace {

// The methods this registry added; typed methods the reflection registry keeps in the same
// table are its own to drop.
void ClearMessageMethods(ComponentType& type) {
  std::erase_if(type.methods, [](const MethodInfo& m) { return static_cast<bool>(m.invoke); });
}

}  // namespace

// The pointer leads into the type's vector, so registering more fields or resetting can invalidate
// it.
const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
  for (const auto& f : fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

const MethodInfo* ComponentType::FindMethod(std::string_view methodName) const {
  for (const auto& m : methods) {
    // Entries without invoke are typed methods sharing the table; they cannot be called by
    // message, so they are skipped.
    if (m.name == methodName && m.invoke) return &m;
  }
  return nullptr;
}

// Searches only what EditProperty added. Entries made with Property sit among the fields and are
// found with FindField.
const FieldInfo* ComponentType::FindProperty(std::string_view propertyName) const {
  for (const auto& p : properties) {
    if (p.name == propertyName) return &p;
  }
  return nullptr;
}

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Add(ComponentType& type, std::string name) {
  if (name.empty()) throw ArgumentError("A component type needs a name");
  auto it = types_.find(name);
  // Both checks run before anything is cleared, so a refused registration leaves the existing
  // tables as they were.
  if (it != types_.end() && it->second != &type) {
    throw ArgumentError("The component name " + name + " is already taken by " + it->second->className);
  }
  if (!type.name.empty() && type.name != name) {
    throw ArgumentError(type.className + " is already registered as " + type.name);
  }
  type.name = name;
  // Without this, registering the same type again would fail on its first field as a duplicate.
  type.fields.clear();
  ClearMessageMethods(type);
  type.properties.clear();
  types_[std::move(name)] = &type;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::Types() const {
  std::vector<const ComponentType*> out;
  // The map is ordered by name, so the result comes out sorted.
  for (const auto& [name, type] : types_) out.push_back(type);
  return out;
}

void ComponentRegistry::Reset() {
  for (auto& [name, type] : types_) {
    // An empty name marks the type as unregistered, so it can later be added under a different
    // name.
    type->name.clear();
    type->fields.clear();
    ClearMessageMethods(*type);
    type->properties.clear();
  }
  types_.clear();
}

void RegisterPlatformEngine(ComponentRegistry& registry) {
  // These entries join the field table. "childCount" has no setter, so the default CloneFrom
  // passes over it.
  registry.Register<Transform>("Engine.Transform")
      .Property<Vector3>(
          "localPosition", [](const Transform& t) { return t.localPosition(); },
          [](Transform& t, const Vector3& v) { t.SetLocalPosition(v); })
      .Property<Quaternion>(
          "localRotation", [](const Transform& t) { return t.localRotation(); },
          [](Transform& t, const Quaternion& q) { t.SetLocalRotation(q); })
      .Property<Vector3>(
          "localScale", [](const Transform& t) { return t.localScale(); },
          [](Transform& t, const Vector3& v) { t.SetLocalScale(v); })
      .Property<Vector3>(
          "position", [](const Transform& t) { return t.position(); },
          [](Transform& t, const Vector3& v) { t.SetPosition(v); })
      .Property<Quaternion>(
          "rotation", [](const Transform& t) { return t.rotation(); },
          [](Transform& t, const Quaternion& q) { t.SetRotation(q); })
      .Property<Vector3>(
          "eulerAngles", [](const Transform& t) { return t.eulerAngles(); },
          [](Transform& t, const Vector3& v) { t.SetEulerAngles(v); })
      .Property<int>(
          "childCount", [](const Transform& t) { return t.childCount(); }, nullptr);
  PlayableAsset::RegisterLoader();
}

}  // namespace Engine

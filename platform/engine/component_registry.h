// Engine::ComponentRegistry: type name -> component descriptor (factory + field table). Each
// library fills it in an explicit Register...(registry) function that the runner and tests
// call; names are the script path without "host." ("Template.InitManager", "Engine.Transform").
//
//   registry.Register<InitManager>("Template.InitManager")
//       .Field("DebugScript", &InitManager::DebugScript)
//       .Field("DebuggerPort", &InitManager::DebuggerPort);
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_type.h"
#include "platform/engine/errors.h"
#include "platform/engine/field_value.h"

namespace Engine {

template <class T>
class FieldTableBuilder {
 public:
  explicit FieldTableBuilder(ComponentType& type) : type_(type) {}

  // A data member of a supported type: bool, int, float, double, std::string, the math
  // vectors, Quaternion, Color, Ref<U>, std::shared_ptr of an Asset type, nlohmann::json, or
  // a std::vector of those.
  template <class V>
  FieldTableBuilder& Field(std::string name, V T::*member) {
    FieldInfo field = FieldValue<V>::Describe(std::move(name));
    if constexpr (FieldValue<V>::kIsRef) {
      field.getRefs = [member](const Component& c) {
        return FieldValue<V>::GetRefs(static_cast<const T&>(c).*member);
      };
      field.setRefs = [member](Component& c, const std::vector<Object*>& refs) {
        FieldValue<V>::SetRefs(static_cast<T&>(c).*member, refs);
      };
      if constexpr (requires { FieldValue<V>::kItemRef; }) field.itemRef = FieldValue<V>::kItemRef;
      if constexpr (requires(V & v) {
                      FieldValue<V>::SetRefsFrom(v, std::vector<Object*>{}, nlohmann::json{});
                    }) {
        field.setRefsFrom = [member](Component& c, const std::vector<Object*>& refs,
                                     const nlohmann::json& items) {
          FieldValue<V>::SetRefsFrom(static_cast<T&>(c).*member, refs, items);
        };
        field.getItems = [member](const Component& c) {
          return FieldValue<V>::Items(static_cast<const T&>(c).*member);
        };
      }
    } else {
      field.get = [member](const Component& c) {
        return FieldValue<V>::ToJson(static_cast<const T&>(c).*member);
      };
      field.set = [member](Component& c, const nlohmann::json& value) {
        static_cast<T&>(c).*member = FieldValue<V>::FromJson(value);
      };
      if constexpr (kIsAssetField<V>) {
        field.copy = [member](Component& c, const Component& source) {
          static_cast<T&>(c).*member = static_cast<const T&>(source).*member;
        };
      }
    }
    Add(std::move(field));
    return *this;
  }

  // An enum member written by member name.
  template <class E>
  FieldTableBuilder& EnumField(std::string name, E T::*member,
                               std::vector<std::pair<std::string, E>> members) {
    static_assert(std::is_enum_v<E>);
    FieldInfo field;
    field.name = std::move(name);
    field.kind = FieldKind::Enum;
    for (auto& [memberName, value] : members)
      field.enumMembers.emplace_back(memberName, static_cast<int>(value));
    auto table = field.enumMembers;
    field.get = [member, table](const Component& c) -> nlohmann::json {
      int value = static_cast<int>(static_cast<const T&>(c).*member);
      for (auto& [n, v] : table)
        if (v == value) return n;
      return value;
    };
    field.set = [member, table, fieldName = field.name](Component& c, const nlohmann::json& json) {
      static_cast<T&>(c).*member = static_cast<E>(EnumFromJson(table, json, fieldName));
    };
    Add(std::move(field));
    return *this;
  }

  // A method that messages and scene-bound listeners reach by name (and reflection too).
  FieldTableBuilder& Method(std::string name, void (T::*method)()) {
    for (auto& existing : type_.methods) {
      if (existing.name == name && existing.invoke) throw ArgumentError("Method registered twice: " + name);
    }
    MethodInfo info;
    info.name = std::move(name);
    info.invoke = [method](Component& c) { (static_cast<T&>(c).*method)(); };
    info.call = [method](void* self, const std::vector<std::any>&) -> std::any {
      (static_cast<T*>(self)->*method)();
      return {};
    };
    type_.methods.push_back(std::move(info));
    return *this;
  }

  // A property with its own accessors; a null setter makes it read-only.
  template <class V>
  FieldTableBuilder& Property(std::string name, std::function<V(const T&)> getter,
                              std::function<void(T&, const V&)> setter) {
    static_assert(!FieldValue<V>::kIsRef, "reference properties are declared with RefProperty");
    FieldInfo field = FieldValue<V>::Describe(std::move(name));
    field.get = [getter](const Component& c) {
      return FieldValue<V>::ToJson(getter(static_cast<const T&>(c)));
    };
    if (setter) {
      field.set = [setter](Component& c, const nlohmann::json& value) {
        setter(static_cast<T&>(c), FieldValue<V>::FromJson(value));
      };
    }
    Add(std::move(field));
    return *this;
  }

  // A property of the authoring tools: its setter does the tool's work, so it is not a scene
  // field (loads and copies set the backing field instead); tools set it by name.
  template <class V>
  FieldTableBuilder& EditProperty(std::string name, V (T::*getter)() const, void (T::*setter)(V)) {
    static_assert(!FieldValue<V>::kIsRef);
    for (auto& existing : type_.properties) {
      if (existing.name == name) throw ArgumentError("Property registered twice: " + name);
    }
    FieldInfo property = FieldValue<V>::Describe(std::move(name));
    property.get = [getter](const Component& c) {
      return FieldValue<V>::ToJson((static_cast<const T&>(c).*getter)());
    };
    property.set = [setter](Component& c, const nlohmann::json& value) {
      (static_cast<T&>(c).*setter)(FieldValue<V>::FromJson(value));
    };
    type_.properties.push_back(std::move(property));
    return *this;
  }

 private:
  void Add(FieldInfo field) {
    for (auto& existing : type_.fields) {
      if (existing.name == field.name) throw ArgumentError("Field registered twice: " + field.name);
    }
    type_.fields.push_back(std::move(field));
  }
  ComponentType& type_;
};

class ComponentRegistry {
 public:
  // The process's registry.
  static ComponentRegistry& Instance();

  // Names T and starts its field table. A name given to another type raises ArgumentError;
  // registering the same type again under the same name starts its table afresh.
  template <class T>
  FieldTableBuilder<T> Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentType& type = TypeOf<T>();
    Add(type, std::move(name));
    return FieldTableBuilder<T>(type);
  }

  const ComponentType* Find(std::string_view name) const;
  // Registered types sorted by name.
  std::vector<const ComponentType*> Types() const;
  // Forgets every registration (names and field tables); for tests.
  void Reset();

 private:
  void Add(ComponentType& type, std::string name);
  std::map<std::string, ComponentType*, std::less<>> types_;
};

// Registers the engine's own component types ("Engine.Transform") and the timeline-asset loader.
void RegisterPlatformEngine(ComponentRegistry& registry);

}  // namespace Engine

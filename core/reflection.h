// A small reflection registry: the public fields, properties (each with an optional getter and
// setter) and static and instance methods (typed parameters, overloads allowed) of classes that
// opt in, with values as std::any. Methods live in the engine's method table: for a component
// class the same table its messages use (Engine::ComponentType::methods), for any other class one
// the registry keeps. TypeExtension and ObjectExtension look members up here by name.
//
//   Reflection::Register<Shop>("Shop")
//       .Field("level", &Shop::level)
//       .Property<int>("price", [](const Shop& s) { return s.price(); }, nullptr)
//       .Method("Buy", &Shop::Buy)
//       .StaticMethod("Count", &Shop::Count);
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_type.h"
#include "platform/engine/errors.h"

// A value or result that is not of the type asked for.
class InvalidCastError : public Engine::HostError {
 public:
  using Engine::HostError::HostError;
};

// A lookup by name alone that several overloads answer.
class AmbiguousMatchError : public Engine::HostError {
 public:
  using Engine::HostError::HostError;
};

struct ReflectedField {
  std::string name;
  std::type_index type = typeid(void);
  bool isStatic = false;
  // self: the object (null for a static field).
  std::function<std::any(const void* self)> get;
  // Raises InvalidCastError when the value does not hold `type`.
  std::function<void(void* self, const std::any& value)> set;
};

struct ReflectedProperty {
  std::string name;
  std::type_index type = typeid(void);
  bool isStatic = false;
  // Null when the property cannot be read, or written.
  std::function<std::any(const void* self)> get;
  std::function<void(void* self, const std::any& value)> set;
};

struct ReflectedType {
  std::string name;
  std::type_index type = typeid(void);
  std::vector<ReflectedField> fields;
  std::vector<ReflectedProperty> properties;
  // The class's method table (see the top of this file).
  std::vector<Engine::MethodInfo>* methods = nullptr;
  std::vector<Engine::MethodInfo> ownMethods;
};

namespace ReflectionDetail {

template <class V>
V Cast(const std::any& value, std::string_view what) {
  if (const V* v = std::any_cast<V>(&value)) return *v;
  throw InvalidCastError(std::string(what) + " holds " + Engine::ClassNameOf(value.type()) + ", not " +
                         Engine::ClassNameOf(typeid(V)));
}

template <class R, class F>
std::any Result(F&& f) {
  if constexpr (std::is_void_v<R>) {
    f();
    return {};
  } else {
    return std::any(f());
  }
}

}  // namespace ReflectionDetail

template <class T>
class ReflectionBuilder {
 public:
  explicit ReflectionBuilder(ReflectedType& type) : type_(type) {}

  template <class V>
  ReflectionBuilder& Field(std::string name, V T::*member) {
    ReflectedField f{std::move(name), typeid(V), false, nullptr, nullptr};
    f.get = [member](const void* self) { return std::any(static_cast<const T*>(self)->*member); };
    f.set = [member, n = f.name](void* self, const std::any& value) {
      static_cast<T*>(self)->*member = ReflectionDetail::Cast<V>(value, "The value for field '" + n + "'");
    };
    type_.fields.push_back(std::move(f));
    return *this;
  }

  template <class V>
  ReflectionBuilder& StaticField(std::string name, V* variable) {
    ReflectedField f{std::move(name), typeid(V), true, nullptr, nullptr};
    f.get = [variable](const void*) { return std::any(*variable); };
    f.set = [variable, n = f.name](void*, const std::any& value) {
      *variable = ReflectionDetail::Cast<V>(value, "The value for field '" + n + "'");
    };
    type_.fields.push_back(std::move(f));
    return *this;
  }

  // Either accessor may be null (a property that cannot be read, or written).
  template <class V>
  ReflectionBuilder& Property(std::string name, std::function<V(const T&)> getter,
                              std::function<void(T&, const V&)> setter) {
    ReflectedProperty p{std::move(name), typeid(V), false, nullptr, nullptr};
    if (getter) p.get = [getter](const void* self) { return std::any(getter(*static_cast<const T*>(self))); };
    if (setter) {
      p.set = [setter, n = p.name](void* self, const std::any& value) {
        setter(*static_cast<T*>(self),
               ReflectionDetail::Cast<V>(value, "The value for property '" + n + "'"));
      };
    }
    type_.properties.push_back(std::move(p));
    return *this;
  }

  template <class V>
  ReflectionBuilder& StaticProperty(std::string name, std::function<V()> getter,
                                    std::function<void(const V&)> setter) {
    ReflectedProperty p{std::move(name), typeid(V), true, nullptr, nullptr};
    if (getter) p.get = [getter](const void*) { return std::any(getter()); };
    if (setter) {
      p.set = [setter, n = p.name](void*, const std::any& value) {
        setter(ReflectionDetail::Cast<V>(value, "The value for property '" + n + "'"));
      };
    }
    type_.properties.push_back(std::move(p));
    return *this;
  }

  template <class R, class... A>
  ReflectionBuilder& Method(std::string name, R (T::*method)(A...)) {
    return AddInstance<R, A...>(std::move(name), [method](T& self, A... args) -> R {
      return (self.*method)(std::forward<A>(args)...);
    });
  }
  template <class R, class... A>
  ReflectionBuilder& Method(std::string name, R (T::*method)(A...) const) {
    return AddInstance<R, A...>(std::move(name), [method](T& self, A... args) -> R {
      return (self.*method)(std::forward<A>(args)...);
    });
  }

  template <class R, class... A>
  ReflectionBuilder& StaticMethod(std::string name, R (*method)(A...)) {
    Engine::MethodInfo m;
    m.name = std::move(name);
    m.parameterTypes = {std::type_index(typeid(std::decay_t<A>))...};
    m.isStatic = true;
    m.call = [method](void*, const std::vector<std::any>& args) -> std::any {
      return Call<R, A...>(
          args, [method](A... a) -> R { return method(std::forward<A>(a)...); },
          std::index_sequence_for<A...>{});
    };
    type_.methods->push_back(std::move(m));
    return *this;
  }

 private:
  template <class R, class... A, class F, size_t... I>
  static std::any Call(const std::vector<std::any>& args, F&& f, std::index_sequence<I...>) {
    if (args.size() != sizeof...(A)) {
      throw Engine::ArgumentError("The method takes " + std::to_string(sizeof...(A)) + " arguments, not " +
                                  std::to_string(args.size()));
    }
    return ReflectionDetail::Result<R>(
        [&]() -> R { return f(ReflectionDetail::Cast<std::decay_t<A>>(args[I], "An argument")...); });
  }

  template <class R, class... A, class F>
  ReflectionBuilder& AddInstance(std::string name, F f) {
    Engine::MethodInfo m;
    m.name = std::move(name);
    m.parameterTypes = {std::type_index(typeid(std::decay_t<A>))...};
    m.call = [f](void* self, const std::vector<std::any>& args) -> std::any {
      T& object = *static_cast<T*>(self);
      return Call<R, A...>(
          args, [&](A... a) -> R { return f(object, std::forward<A>(a)...); },
          std::index_sequence_for<A...>{});
    };
    type_.methods->push_back(std::move(m));
    return *this;
  }

  ReflectedType& type_;
};

class Reflection {
 public:
  // Starts T's members afresh under the name the error lines use (the class name when empty).
  template <class T>
  static ReflectionBuilder<T> Register(std::string name = "") {
    ReflectedType& type = Start(typeid(T), name.empty() ? Engine::ClassNameOf(typeid(T)) : std::move(name));
    if constexpr (std::is_base_of_v<Engine::Component, T>) {
      type.methods = &Engine::TypeOf<T>().methods;
    } else {
      type.methods = &type.ownMethods;
    }
    DropReflectedMethods(*type.methods);
    return ReflectionBuilder<T>(type);
  }

  static const ReflectedType* Find(std::type_index type);
  // Forgets every registration (the component registry's message methods stay); for tests.
  static void Reset();

 private:
  static ReflectedType& Start(std::type_index type, std::string name);
  static void DropReflectedMethods(std::vector<Engine::MethodInfo>& methods);
};

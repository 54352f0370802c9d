// ObjectExtension: reading and writing an object's public fields and properties and calling its
// methods by name, through the reflection registry (core/reflection.h). A missing member is an
// error line in the log and T's default (a missing field read is silent); a value or result that
// is not a T raises InvalidCastError. Host-internal.
#pragma once

#include <any>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/reflection.h"

// What a call works on: an instance (its address and runtime class) or a type object (a class
// itself, for static properties and methods).
struct ReflectedObject {
  void* address = nullptr;
  const std::type_info* type = &typeid(void);
  bool isTypeObject = false;

  template <class S>
  static ReflectedObject Of(S& instance) {
    using U = std::remove_cv_t<S>;
    U& object = const_cast<U&>(instance);
    if constexpr (std::is_polymorphic_v<U>) {
      return {dynamic_cast<void*>(&object), &typeid(object), false};
    } else {
      return {static_cast<void*>(&object), &typeid(U), false};
    }
  }
  template <class S>
  static ReflectedObject TypeOf() {
    return {nullptr, &typeid(S), true};
  }
};

class ObjectExtension {
 public:
  // self's own class (a type object's own class is the class of type objects, "Type", which has
  // no fields): the field's value, T's default when the field is missing or holds no value.
  template <class T>
  static T GetFieldValue(const ReflectedObject& self, std::string_view fieldName) {
    return As<T>(FieldValue(self, fieldName), fieldName);
  }
  // Logs "Cannot find field '<name>' in '<class>' class" when the field is missing.
  template <class T>
  static void SetFieldValue(const ReflectedObject& self, std::string_view fieldName, const T& fieldValue) {
    SetField(self, fieldName, std::any(fieldValue));
  }

  // The class a type object stands for (static properties), else self's class. Missing: "Cannot
  // find property '<name>' in '<class>' class"; no getter: "Property '<name>' is not readable!";
  // both give T's default.
  template <class T>
  static T GetPropertyValue(const ReflectedObject& self, std::string_view propertyName) {
    return As<T>(PropertyValue(self, propertyName), propertyName);
  }
  // The same "Cannot find property" line, or "Property '<name>' is not writable!" without a setter.
  template <class T>
  static void SetPropertyValue(const ReflectedObject& self, std::string_view propertyName,
                               const T& propertyValue) {
    SetProperty(self, propertyName, std::any(propertyValue));
  }

  // Looks the method up by the arguments' runtime types (TypeExtension::GetMethodEx; by name alone
  // without arguments) on the class as for properties, calls it (on no instance for a type
  // object) and answers its result as T, T's default when it gives none. Missing: "Cannot find
  // method '<name>' in '<class>' class" and T's default.
  template <class T>
  static T Invoke(const ReflectedObject& self, std::string_view methodName,
                  const std::vector<std::any>& args = {}) {
    return As<T>(InvokeAny(self, methodName, args), methodName);
  }

  // The same on an instance.
  template <class T, class S>
  requires(!std::is_same_v<std::remove_cv_t<S>, ReflectedObject>) static T
      GetFieldValue(S& self, std::string_view fieldName) {
    return GetFieldValue<T>(ReflectedObject::Of(self), fieldName);
  }
  template <class T, class S>
  requires(!std::is_same_v<std::remove_cv_t<S>, ReflectedObject>) static void SetFieldValue(
      S& self, std::string_view fieldName, const T& fieldValue) {
    SetFieldValue<T>(ReflectedObject::Of(self), fieldName, fieldValue);
  }
  template <class T, class S>
  requires(!std::is_same_v<std::remove_cv_t<S>, ReflectedObject>) static T
      GetPropertyValue(S& self, std::string_view propertyName) {
    return GetPropertyValue<T>(ReflectedObject::Of(self), propertyName);
  }
  template <class T, class S>
  requires(!std::is_same_v<std::remove_cv_t<S>, ReflectedObject>) static void SetPropertyValue(
      S& self, std::string_view propertyName, const T& propertyValue) {
    SetPropertyValue<T>(ReflectedObject::Of(self), propertyName, propertyValue);
  }
  template <class T, class S>
  requires(!std::is_same_v<std::remove_cv_t<S>, ReflectedObject>) static T
      Invoke(S& self, std::string_view methodName, const std::vector<std::any>& args = {}) {
    return Invoke<T>(ReflectedObject::Of(self), methodName, args);
  }

  // The untyped forms: an empty value for none.
  static std::any FieldValue(const ReflectedObject& self, std::string_view fieldName);
  static void SetField(const ReflectedObject& self, std::string_view fieldName, const std::any& value);
  static std::any PropertyValue(const ReflectedObject& self, std::string_view propertyName);
  static void SetProperty(const ReflectedObject& self, std::string_view propertyName, const std::any& value);
  static std::any InvokeAny(const ReflectedObject& self, std::string_view methodName,
                            const std::vector<std::any>& args);

 private:
  template <class T>
  static T As(const std::any& value, std::string_view member) {
    if constexpr (std::is_same_v<T, std::any>) {
      return value;
    } else {
      if (!value.has_value()) return T{};
      return ReflectionDetail::Cast<T>(value, "The member '" + std::string(member) + "'");
    }
  }
};

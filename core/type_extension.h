// TypeExtension: a class's public field, property or method by name, from the reflection
// registry (core/reflection.h); absent when the class did not register it. Host-internal.
#pragma once

#include <string_view>
#include <typeindex>
#include <vector>

#include "core/reflection.h"

class TypeExtension {
 public:
  static const ReflectedField* GetFieldEx(std::type_index type, std::string_view fieldName);
  static const ReflectedProperty* GetPropertyEx(std::type_index type, std::string_view propertyName);
  // With argument types: the method of that name whose parameter types are exactly those. With
  // none: the only method of that name, whatever its parameters; several overloads raise
  // AmbiguousMatchError.
  static const Engine::MethodInfo* GetMethodEx(std::type_index type, std::string_view methodName,
                                               const std::vector<std::type_index>& argTypes = {});
};

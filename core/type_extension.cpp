/*
 * Looks up fields, properties and methods by scanning a type's registered lists in order. A type
 * that was never registered gives null, just like an unknown name. Found entries are returned as
 * pointers into the registry's own lists, not as copies.
 */
#include "core/type_extension.h"

const ReflectedField* TypeExtension::GetFieldEx(std::type_index type, std::string_view fieldName) {
  const ReflectedType* t = Reflection::Find(type);
  if (!t) return nullptr;
  for (const ReflectedField& f : t->fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

const ReflectedProperty* TypeExtension::GetPropertyEx(std::type_index type, std::string_view propertyName) {
  const ReflectedType* t = Reflection::Find(type);
  if (!t) return nullptr;
  for (const ReflectedProperty& p : t->properties) {
    if (p.name == propertyName) return &p;
  }
  return nullptr;
}

const Engine::MethodInfo* TypeExtension::GetMethodEx(std::type_index type, std::string_view methodName,
                                                     const std::vector<std::type_index>& argTypes) {
  const ReflectedType* t = Reflection::Find(type);
  if (!t || !t->methods) return nullptr;
  const Engine::MethodInfo* found = nullptr;
  for (const Engine::MethodInfo& m : *t->methods) {
    // Entries without a callable are passed over, so they neither match nor make a name ambiguous.
    if (m.name != methodName || !m.call) continue;
    if (!argTypes.empty()) {
      if (m.parameterTypes == argTypes) return &m;
      continue;
    }
    // Without argument types the scan must run to the end, because a later overload turns a single
    // match into an error.
    if (found) {
      throw AmbiguousMatchError("Ambiguous match for method '" + std::string(methodName) + "' in '" +
                                t->name + "': give the argument types");
    }
    found = &m;
  }
  return found;
}

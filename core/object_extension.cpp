/*
 * Resolves members by name and reads, writes or calls them on untyped values. A lookup through
 * TypeExtension comes before any access, and a missing member ends the call with an empty value or
 * no effect; otherwise the instance address is chosen and handed to the member's accessor. Fields
 * are looked up in OwnClass, while properties and methods use the class in self.type even for a
 * type object.
 */
#include "core/object_extension.h"

#include "core/type_extension.h"
#include "platform/engine/log.h"

namespace {

// The class of type objects, whose own members a type object's fields are looked up in.
struct Type {};

const std::type_info& OwnClass(const ReflectedObject& self) {
  return self.isTypeObject ? typeid(Type) : *self.type;
}

// The fallback lets error messages name a class that the registry does not hold.
std::string ClassName(const std::type_info& type) {
  const ReflectedType* t = Reflection::Find(type);
  return t ? t->name : Engine::ClassNameOf(type);
}

// The instance a member is read on; a type object has none for an instance member.
void* InstanceFor(const ReflectedObject& self, bool isStatic, std::string_view what, std::string_view name) {
  // The static test comes first, so a type object can use static members and is refused only for
  // instance ones.
  if (isStatic) return nullptr;
  if (self.isTypeObject) {
    throw Engine::ArgumentError(std::string(what) + " '" + std::string(name) + "' of '" +
                                ClassName(*self.type) + "' needs an instance");
  }
  return self.address;
}

const ReflectedProperty* FindProperty(const ReflectedObject& self, std::string_view propertyName) {
  const ReflectedProperty* p = TypeExtension::GetPropertyEx(*self.type, propertyName);
  if (!p) {
    Engine::Log::Error("Cannot find property '" + std::string(propertyName) + "' in '" +
                       ClassName(*self.type) + "' class");
  }
  return p;
}

}  // namespace

std::any ObjectExtension::FieldValue(const ReflectedObject& self, std::string_view fieldName) {
  const ReflectedField* f = TypeExtension::GetFieldEx(OwnClass(self), fieldName);
  if (!f) return {};
  // A static field has no instance, so its accessor gets null whatever address self carries.
  return f->get(f->isStatic ? nullptr : self.address);
}

void ObjectExtension::SetField(const ReflectedObject& self, std::string_view fieldName,
                               const std::any& value) {
  const std::type_info& type = OwnClass(self);
  const ReflectedField* f = TypeExtension::GetFieldEx(type, fieldName);
  if (!f) {
    Engine::Log::Error("Cannot find field '" + std::string(fieldName) + "' in '" +
                       (self.isTypeObject ? std::string("Type") : ClassName(type)) + "' class");
    return;
  }
  f->set(f->isStatic ? nullptr : self.address, value);
}

std::any ObjectExtension::PropertyValue(const ReflectedObject& self, std::string_view propertyName) {
  const ReflectedProperty* p = FindProperty(self, propertyName);
  if (!p) return {};
  // Tested before InstanceFor, so an instance property without a getter is logged even for a type
  // object, while one with a getter throws there.
  if (!p->get) {
    Engine::Log::Error("Property '" + std::string(propertyName) + "' is not readable!");
    return {};
  }
  return p->get(InstanceFor(self, p->isStatic, "Property", propertyName));
}

void ObjectExtension::SetProperty(const ReflectedObject& self, std::string_view propertyName,
                                  const std::any& value) {
  const ReflectedProperty* p = FindProperty(self, propertyName);
  if (!p) return;
  if (!p->set) {
    Engine::Log::Error("Property '" + std::string(propertyName) + "' is not writable!");
    return;
  }
  p->set(InstanceFor(self, p->isStatic, "Property", propertyName), value);
}

std::any ObjectExtension::InvokeAny(const ReflectedObject& self, std::string_view methodName,
                                    const std::vector<std::any>& args) {
  // std::type_index wraps a type_info, which cannot itself be stored in a vector.
  std::vector<std::type_index> argTypes;
  argTypes.reserve(args.size());
  for (const std::any& a : args) {
    // This runs before the lookup, so an empty argument throws even when no method has the name.
    // The types are those the any holds: 5 gives int, and a string literal gives const char*, not
    // std::string.
    if (!a.has_value()) {
      throw Engine::ArgumentError("An argument of '" + std::string(methodName) +
                                  "' has no value, so no type");
    }
    argTypes.emplace_back(a.type());
  }
  const Engine::MethodInfo* m = TypeExtension::GetMethodEx(*self.type, methodName, argTypes);
  if (!m) {
    Engine::Log::Error("Cannot find method '" + std::string(methodName) + "' in '" + ClassName(*self.type) +
                       "' class");
    return {};
  }
  return m->call(InstanceFor(self, m->isStatic, "Method", methodName), args);
}

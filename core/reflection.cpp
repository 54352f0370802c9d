/*
 * Keeps one ReflectedType per class in a map that lives as long as the program. Registering a
 * class again empties its entry but reuses the object, so pointers from Find stay valid until
 * Reset.
 */
#include "core/reflection.h"

namespace {

struct Registry {
  std::map<std::type_index, std::unique_ptr<ReflectedType>> types;
};

Registry& Types() {
  static Registry registry;
  return registry;
}

}  // namespace

ReflectedType& Reflection::Start(std::type_index type, std::string name) {
  std::unique_ptr<ReflectedType>& slot = Types().types[type];
  if (!slot) slot = std::make_unique<ReflectedType>();
  slot->name = std::move(name);
  slot->type = type;
  slot->fields.clear();
  slot->properties.clear();
  slot->ownMethods.clear();
  return *slot;
}

void Reflection::DropReflectedMethods(std::vector<Engine::MethodInfo>& methods) {
  // A component's message methods (those with `invoke`) belong to the component registry.
  std::erase_if(methods, [](const Engine::MethodInfo& m) { return !m.invoke; });
}

const ReflectedType* Reflection::Find(std::type_index type) {
  auto it = Types().types.find(type);
  return it == Types().types.end() ? nullptr : it->second.get();
}

void Reflection::Reset() {
  for (auto& [index, type] : Types().types) {
    // A component's table belongs to the engine and outlives the map, so reflected entries are
    // taken out before the pointer to it is lost.
    if (type->methods && type->methods != &type->ownMethods) DropReflectedMethods(*type->methods);
  }
  Types().types.clear();
}

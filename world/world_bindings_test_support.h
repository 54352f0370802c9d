// The few engine classes that the world's binding tests build on, declared in a script registry
// of the test's own (the engine's full bindings sit above this library): objects with their
// names, game objects found by path with components by type name, and components.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/script/script_registry.h"

inline void RegisterEngineBasicsForTests(Engine::ScriptRegistry& registry) {
  registry.Class<Engine::Object>("Engine.Object").Property("name", [](Engine::Object* o) {
    return o->name();
  });
  registry.Class<Engine::GameObject>("Engine.GameObject")
      .Base<Engine::Object>()
      .StaticMethod("Find", [](std::string path) { return Engine::GameObject::Find(path); })
      .Method("GetComponent", [](Engine::GameObject* g, std::string type) { return g->GetComponent(type); });
  registry.Class<Engine::Component>("Engine.Component").Base<Engine::Object>();
}

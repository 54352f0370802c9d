// Registers the ambient and trigger components (day and night, lamps, the staged group
// animation, hidden areas, triggers, the ground listener) with the engine's component registry;
// the runner and the tests call it once at start.
#pragma once

#include "platform/engine/component_registry.h"

namespace Engine {
class ScriptRegistry;
}

void RegisterWorldAmbient(Engine::ComponentRegistry& registry);
// Their script-visible members: the lamps' list and the trigger slots.
void RegisterWorldAmbientBindings(Engine::ScriptRegistry& registry);

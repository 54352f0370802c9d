// Registers the services' component types (the action queues, the notification manager) with the engine's
// registry, and their script-visible members with the binding registry. The runner, the boot
// and the tests call them once at start.
#pragma once

#include "platform/engine/component_registry.h"

namespace Engine {
class ScriptRegistry;
}

void RegisterServices(Engine::ComponentRegistry& registry);
void RegisterServicesBindings(Engine::ScriptRegistry& registry);

// Registers the boot and script-host components with the engine's registry (and points the
// analytics readiness at the boot component), and their script-visible members with the
// binding registry. The runner and the tests call both once at start.
#pragma once

#include "platform/engine/component_registry.h"

namespace Engine {
class ScriptRegistry;
}

void RegisterHost(Engine::ComponentRegistry& registry);
void RegisterHostBindings(Engine::ScriptRegistry& registry);
// The download groups' members; RegisterHostBindings calls it.
void RegisterDownloadManagerBindings(Engine::ScriptRegistry& registry);

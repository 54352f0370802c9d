// Registers the core framework's component types with the engine's registry; the runner and
// the tests call it once at start.
#pragma once

#include "platform/engine/component_registry.h"

void RegisterCore(Engine::ComponentRegistry& registry);

// Registers the trucks, roads, dispatch routes, path markers and unlock/upgrade markers with
// the engine's component registry; the runner and the tests call it once at start.
#pragma once

#include "platform/engine/component_registry.h"

void RegisterWorldTrucks(Engine::ComponentRegistry& registry);

// Registers the trucks, roads, dispatch routes, path markers and unlock/upgrade markers with
// the engine's component registry; the runner and the tests call it once at start.
#pragma once

#include "platform/engine/component_registry.h"

namespace Engine {
class ScriptRegistry;
}

void RegisterWorldTrucks(Engine::ComponentRegistry& registry);
// Their script-visible members, with the movement package's follower, tween and path.
void RegisterWorldTrucksBindings(Engine::ScriptRegistry& registry);

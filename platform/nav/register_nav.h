// Registers the navigation stand-ins ("Engine.NavMeshAgent", "Engine.NavMeshSurface").
#pragma once

#include "platform/engine/component_registry.h"

namespace Engine {

void RegisterPlatformNav(ComponentRegistry& registry);

}  // namespace Engine

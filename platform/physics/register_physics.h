// Registers the headless physics' component types ("Engine.CircleCollider2D", ...).
#pragma once

#include "platform/engine/component_registry.h"

namespace Engine {

void RegisterPlatformPhysics(ComponentRegistry& registry);

}  // namespace Engine

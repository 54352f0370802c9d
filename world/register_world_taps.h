// Registers tap dispatch (RayManager) and the camera controller (Template.CameraMoverAndZoomer)
// with the engine's component registry; the runner and the tests call it once at start.
#pragma once

#include "platform/engine/component_registry.h"

namespace Engine {
class ScriptRegistry;
}

void RegisterWorldTaps(Engine::ComponentRegistry& registry);
// Their script-visible members.
void RegisterWorldTapsBindings(Engine::ScriptRegistry& registry);

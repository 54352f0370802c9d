// Registers the content components (cloud save, localisation and fonts, user segmentation) with
// the engine's registry, and the script-visible members of the localisation, the segmentation
// and the CSV tables with the binding registry. The runner and the tests call both once at start.
#pragma once

#include "platform/engine/component_registry.h"

namespace Engine {
class ScriptRegistry;
}

void RegisterContent(Engine::ComponentRegistry& registry);
void RegisterContentBindings(Engine::ScriptRegistry& registry);

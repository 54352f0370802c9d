// Registers the behaviour runs' component types ("GameLogic.BTManager", "GameLogic.BehaviorNode",
// "GameLogic.Behavior", and the tree component they use) with the engine's registry, and their
// script-visible members with the binding registry. The runner and the tests call them once.
#pragma once

#include "platform/engine/component_registry.h"

namespace Engine {
class ScriptRegistry;
}

void RegisterWorldRuns(Engine::ComponentRegistry& registry);
void RegisterWorldRunsBindings(Engine::ScriptRegistry& registry);

// Registers the components of development scenes (Test, TestSpawnTruck, GameLogic.TestModule,
// GameLogic.TruckRoadTest, AddForce) with the engine's component registry; the runner and the
// tests call it once at start.
#pragma once

#include "platform/engine/component_registry.h"

namespace Engine {
class ScriptRegistry;
}

void RegisterWorldTests(Engine::ComponentRegistry& registry);
// The script-visible members: TestModule and TruckRoadTest.
void RegisterWorldTestsBindings(Engine::ScriptRegistry& registry);

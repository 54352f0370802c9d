// Registers the script-visible members of the persistence library: the preference store, the
// crypto helpers, the save files and the device and identity services. The runner and the
// tests call it once before creating a script engine.
#pragma once

namespace Engine {
class ScriptRegistry;
}

void RegisterPersistenceBindings(Engine::ScriptRegistry& registry);

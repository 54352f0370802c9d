// Registers the script-visible members of the core framework: the typed observable and
// persistent values, timers, the text conversions, the scene-object lookup and absence test,
// the manager interface and the vector helpers. The runner and the tests call it once before
// creating a script engine.
#pragma once

namespace Engine {
class ScriptRegistry;
}

void RegisterCoreBindings(Engine::ScriptRegistry& registry);

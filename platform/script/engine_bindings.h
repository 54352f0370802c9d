// The engine classes as scripts see them under host.Engine: game objects, transforms and
// components as handles, the math value records, Time, Application and Debug. The runner and
// the tests call RegisterEngineBindings once before creating a script engine.
#pragma once

namespace Engine {

class ScriptRegistry;

void RegisterEngineBindings(ScriptRegistry& registry);

}  // namespace Engine

// The TypeScript declaration file (.d.ts) of everything a registry shows to scripts: the
// namespaces under `host`, classes with their members and types, records and enums. The
// runner's `roadnest dts` prints it; the game keeps a copy for the bundle's compiler.
#pragma once

#include <string>

namespace Engine {

class ScriptRegistry;

namespace Script {

std::string Declarations(const ScriptRegistry& registry);

}  // namespace Script
}  // namespace Engine

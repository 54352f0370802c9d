// The TypeScript declaration file (.d.ts) of everything a registry shows to scripts: the
// namespaces under `host`, classes with their members and types, records and enums. The
// runner's `roadnest dts` prints it; the game keeps a copy for the bundle's compiler.
#pragma once

#include <string>
#include <vector>

namespace Engine {

class ScriptRegistry;

namespace Script {

struct DeclarationOptions {
  // Registered component type names ("Engine.Transform"), for the GetComponent overloads.
  std::vector<std::string> componentTypes;
};

std::string Declarations(const ScriptRegistry& registry, const DeclarationOptions& options = {});

}  // namespace Script
}  // namespace Engine

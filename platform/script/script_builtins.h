// The engine's own script modules, embedded in the binary under the "roadnest:/" prefix.
#pragma once

#include <string>
#include <vector>

namespace Engine::ScriptBuiltins {

struct Module {
  std::string path;  // "roadnest:/promise.js"
  std::string text;
};

const std::vector<Module>& Modules();

// The module the engine runs first: exports install(global, native) → job runner.
inline constexpr const char* kGlobalsModule = "roadnest:/globals.js";

}  // namespace Engine::ScriptBuiltins

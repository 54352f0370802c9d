// Shared setup of the tests that drive host bindings from scripts: a loader that has no
// modules and a script engine over a registry of the test's own, its timers on the test's clock.
// Header-only, for test binaries.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/errors.h"
#include "platform/script/script_engine.h"
#include "platform/script/script_loader.h"
#include "platform/script/script_registry.h"

namespace Engine {

// Serves no modules: a script under test runs only the code it is given.
class NoScriptModules : public ScriptLoader {
 public:
  bool FileExists(const std::string&) override { return false; }
  std::string ReadFile(const std::string& path, std::string&) override { throw IOError("no module " + path); }
};

// An engine over the registry, which must outlive it; realtime is the clock its timers read.
inline std::unique_ptr<ScriptEngine> MakeTestScriptEngine(const ScriptRegistry& registry,
                                                          std::function<double()> realtime) {
  ScriptEngineOptions options;
  options.registry = &registry;
  options.realtime = std::move(realtime);
  return std::make_unique<ScriptEngine>(std::make_shared<NoScriptModules>(), options);
}

}  // namespace Engine

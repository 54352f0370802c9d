// A script module evaluated by the script engine: the input is the text of the module
// "fuzz.js", required at the root with the engine's own bindings installed, then ticked for a
// few frames so its promise jobs and timers run. A script error reaches the host as a
// ScriptError. In the fuzz build an instruction budget ends endless loops.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/errors.h"
#include "platform/engine/world.h"
#include "platform/script/engine_bindings.h"
#include "platform/script/script_engine.h"
#include "platform/script/script_loader.h"
#include "platform/script/script_registry.h"

namespace {

class FuzzModule : public Engine::ScriptLoader {
 public:
  explicit FuzzModule(std::string text) : text_(std::move(text)) {}
  bool FileExists(const std::string& path) override { return path == "fuzz.js"; }
  std::string ReadFile(const std::string& path, std::string& debugPath) override {
    if (path != "fuzz.js") throw Engine::IOError("no module " + path);
    debugPath = "fuzz.js";
    return text_;
  }

 private:
  std::string text_;
};

Engine::ScriptRegistry& Bindings() {
  static Engine::ScriptRegistry registry;
  return registry;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::SetFacts();
  Engine::RegisterPlatformEngine(Engine::ComponentRegistry::Instance());
  Engine::RegisterEngineBindings(Bindings());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  double seconds = 0;
  Engine::ScriptEngineOptions options;
  options.registry = &Bindings();
  options.realtime = [&seconds] { return seconds; };
#if defined(ROADNEST_SCRIPT_BUDGET)
  options.instructionBudget = 20'000'000;
#endif
  {
    Engine::ScriptEngine engine(std::make_shared<FuzzModule>(std::string(Fuzz::AsText(data, size))), options);
    try {
      engine.Require("fuzz");
      Engine::World& world = Engine::World::Current();
      for (int frame = 0; frame < 3; ++frame) {
        seconds += 1;
        world.manualClock().Advance(1.0);
        world.RunFrame();
        engine.Tick();
      }
    } catch (const Engine::ScriptError&) {
    }
  }
  Engine::World::Reset();
  return 0;
}

// One script engine: a Duktape heap with CommonJS modules served by a loader, the globals a
// bundle expects (Promise, setTimeout/clearTimeout, console), the host bindings under the
// global `host`, and a tick that the frame loop calls to run promise jobs and due timers.
// Used by the boot component, the launcher and the runner; main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/engine/errors.h"
#include "platform/script/script_loader.h"
#include "platform/script/script_traits.h"

namespace Engine {

class ScriptRegistry;
class ScriptDebuggerWait;

struct ScriptEngineOptions {
  // Port of the script debugger, or -1 for none.
  int debuggerPort = -1;
  // Real (unscaled) seconds since some start; drives the timers. Default: a steady clock
  // started with the engine. The boot passes the engine's real time here.
  std::function<double()> realtime;
  // Bindings to install under `host`; default ScriptRegistry::Global().
  const ScriptRegistry* registry = nullptr;
#if defined(ROADNEST_SCRIPT_BUDGET)
  // Fuzz builds only: bytecode instructions the engine may run in its life (0: no limit).
  // Past them every further instruction raises a RangeError, so an endless loop ends.
  uint64_t instructionBudget = 0;
#endif
};

class ScriptEngine {
 public:
  explicit ScriptEngine(std::shared_ptr<ScriptLoader> loader, ScriptEngineOptions options = {});
  ~ScriptEngine();
  ScriptEngine(const ScriptEngine&) = delete;
  ScriptEngine& operator=(const ScriptEngine&) = delete;

  // Evaluates text as global code; stack frames of its functions carry chunkName. Raises
  // ScriptError when the script throws (a failed require included). Returns the value of the
  // last expression statement.
  ScriptValue Eval(std::string_view code, std::string_view chunkName);
  template <class T>
  T Eval(std::string_view code, std::string_view chunkName) {
    return Eval(code, chunkName).As<T>();
  }

  // require(id) from the host, as from a module at the root.
  ScriptValue Require(std::string_view id);

  // Runs the promise jobs, then the timers that are due (jobs again after each timer).
  void Tick();

  // Withdraws what the engine's scripts handed to the host (see Own), then frees the heap;
  // delegates the host still holds then do nothing. Idempotent.
  void Dispose();
  bool IsDisposed() const;

  // Host state made for this engine's scripts (a timer, an observer, a global name): withdraw
  // runs when the engine is disposed, newest first, unless watch expired by then. Bindings
  // use OwnByCaller (script_traits.h), which finds the calling engine.
  void Own(std::weak_ptr<const void> watch, std::function<void()> withdraw);
  // Withdrawals listed, expired ones included until the next pruning; for tests.
  size_t OwnedCount() const;
  // The engine whose script is calling the host right now (the innermost call), or nullptr.
  static ScriptEngine* Calling();

  // Declares a generic delegate shape (RegisterClasses does this in its order) so that a
  // script function may be converted to it outside a binding signature.
  template <class Sig>
  void DeclareShape() {
    DeclareShape(typeid(Sig), ScriptDetail::ShapeName<Sig>());
  }
  void DeclareShape(const std::type_info& sig, std::string name);
  bool IsShapeDeclared(const std::type_info& sig) const;
  // Names of the declared shapes in declaration order ("void(int)", "int(string, float)").
  std::vector<std::string> DeclaredShapes() const;

  int DebuggerPort() const { return debuggerPort_; }
  // Starts listening on 127.0.0.1 at the debugger port (0 picks a free one); the wait
  // completes when a client connects, which then attaches as the engine's debugger.
  ScriptDebuggerWait& StartDebuggerWait();
  // Blocks until a debugger client connects (the launcher's form).
  void WaitForDebugger();

  ScriptLoader& Loader() { return *loader_; }
  const ScriptRegistry& Registry() const;
  duk_context* Context() const;
  // Timers waiting to run.
  size_t PendingTimers() const;

 private:
  struct Impl;
  void Setup();
  friend struct ScriptDetail::Core;
  std::shared_ptr<ScriptLoader> loader_;
  int debuggerPort_;
  const ScriptRegistry* registry_ = nullptr;
  std::shared_ptr<ScriptDetail::Core> core_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Engine

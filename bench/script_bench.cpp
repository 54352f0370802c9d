// Script engine costs: a script-to-host static call and a host-to-script delegate call, each
// beside the raw Duktape form of the same call (a C function read as a property, as a bound
// static is, and a bare one), and creating an engine that evaluates a 100 KB bundle.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "platform/script/script_engine.h"
#include "platform/script/script_registry.h"

namespace {

using namespace Engine;

struct BenchMath {
  static double Add(double a, double b) { return a + b; }
};

// Serves script files from a map in memory, so disk access stays out of the timings.
class MemoryLoader : public ScriptLoader {
 public:
  std::map<std::string, std::string> files;
  bool FileExists(const std::string& path) override { return files.count(path) != 0; }
  std::string ReadFile(const std::string& path, std::string& debugPath) override {
    debugPath = path;
    // A path absent from the map makes at() throw, so callers are expected to ask FileExists
    // first.
    return files.at(path);
  }
};

ScriptRegistry& Registry() {
  static ScriptRegistry registry;
  // A function-local static is initialised once, so Bench.Math is registered a single time however
  // many engines are made. The variable exists only to run that initialiser.
  static bool filled = [] {
    registry.Class<BenchMath>("Bench.Math").StaticMethod("Add", &BenchMath::Add);
    return true;
  }();
  (void)filled;
  return registry;
}

// The default argument is evaluated at each call, so an engine made without a loader gets a new,
// empty one.
std::unique_ptr<ScriptEngine> MakeEngine(
    std::shared_ptr<ScriptLoader> loader = std::make_shared<MemoryLoader>()) {
  ScriptEngineOptions options;
  // The options hold a plain pointer, which stays valid because the registry has static storage.
  options.registry = &Registry();
  return std::make_unique<ScriptEngine>(std::move(loader), options);
}

duk_ret_t RawAdd(duk_context* ctx) {
  // No type check is made: duk_get_number yields NaN for a value that isn't a number.
  duk_push_number(ctx, duk_get_number(ctx, 0) + duk_get_number(ctx, 1));
  // Tells Duktape that the value on top of the stack is the result.
  return 1;
}

constexpr int kCallsPerLoop = 1000;

// Each iteration runs a script loop of kCallsPerLoop calls; the loop alone is measured too.
void RunLoop(benchmark::State& state, const char* setup, const char* callee) {
  auto engine = MakeEngine();
  duk_context* ctx = engine->Context();
  duk_push_c_function(ctx, RawAdd, 2);
  duk_put_global_string(ctx, "rawAdd");
  // Declares the name that the callee text uses, so it has to run before the loop is called. It is
  // empty when only the loop is measured.
  engine->Eval(setup, "setup");
  // The callee text is pasted into the loop body, so "f(i, 2)" becomes s = f(i, 2). Returning s
  // gives the host a result to read.
  std::string loop = std::string("(function () { var s = 0; for (var i = 0; i < ") +
                     std::to_string(kCallsPerLoop) + "; i++) { s = " + callee + "; } return s; })";
  auto fn = engine->Eval(loop, "bench");
  // The global stash can't be reached from scripts and keeps the function alive. With the function
  // pushed above it, the stash sits at index -2, and the put takes the function off again.
  duk_push_global_stash(ctx);
  fn.Push(ctx);
  duk_put_prop_string(ctx, -2, "loop");
  duk_pop(ctx);
  for (auto _ : state) {
    duk_push_global_stash(ctx);
    duk_get_prop_string(ctx, -1, "loop");
    // Replaces the function with its result, leaving the stash below it. The pop of two then
    // restores the stack, which would otherwise grow with each iteration.
    duk_pcall(ctx, 0);
    benchmark::DoNotOptimize(duk_get_number(ctx, -1));
    duk_pop_2(ctx);
  }
  // Counts single calls rather than loop runs, so the rates compare directly with the loop-only
  // case.
  state.SetItemsProcessed(state.iterations() * kCallsPerLoop);
}

void BM_ScriptToHost_RawCFunction(benchmark::State& state) {
  RunLoop(state, "var f = rawAdd;", "f(i, 2)");
}
// The same call shape as the bound static below: a C function read as an object's property.
void BM_ScriptToHost_RawCFunctionMember(benchmark::State& state) {
  RunLoop(state, "var R = { Add: rawAdd };", "R.Add(i, 2)");
}
void BM_ScriptToHost_BoundStatic(benchmark::State& state) {
  RunLoop(state, "var M = host.Bench.Math;", "M.Add(i, 2)");
}
void BM_ScriptToHost_LoopOnly(benchmark::State& state) {
  RunLoop(state, "", "i + 2");
}

void BM_HostToScript_RawPcall(benchmark::State& state) {
  auto engine = MakeEngine();
  duk_context* ctx = engine->Context();
  auto fn = engine->Eval("(function (a, b) { return a + b; })", "bench");
  fn.Push(ctx);
  void* heapptr = duk_get_heapptr(ctx, -1);
  // Duktape doesn't treat a borrowed heap pointer as a reference, so the global keeps the function
  // reachable while the loop pushes it by pointer. This also pops it from the stack.
  duk_put_global_string(ctx, "keep");
  double x = 0;
  for (auto _ : state) {
    duk_push_heapptr(ctx, heapptr);
    duk_push_number(ctx, x);
    duk_push_number(ctx, 2);
    // Each result feeds the next call: x = 0 gives 0 + 2 - 1 = 1, then 2, and so on.
    if (duk_pcall(ctx, 2) == DUK_EXEC_SUCCESS) x = duk_get_number(ctx, -1) - 1;
    duk_pop(ctx);
  }
  benchmark::DoNotOptimize(x);
}

void BM_HostToScript_Delegate(benchmark::State& state) {
  auto engine = MakeEngine();
  engine->DeclareShape<double(double, double)>();
  auto add = engine->Eval<Delegate<double(double, double)>>("(function (a, b) { return a + b; })", "bench");
  double x = 0;
  // Same arithmetic as the raw form above, so the two differ only in how the call is made.
  for (auto _ : state) x = add(x, 2) - 1;
  benchmark::DoNotOptimize(x);
}

std::string Bundle100K() {
  std::string s = "var registry = {};\n";
  // The size is tested before each pass, so the text ends at or slightly above 102,400 bytes, with
  // its last function complete.
  for (int i = 0; s.size() < 100 * 1024; ++i) {
    std::string n = std::to_string(i);
    s += "function handler" + n +
         "(a, b) { var total = 0; for (var k = 0; k < a; k++) { total += k * b; }\n"
         "  if (total > 1000) { return 'large ' + total; } return { id: " +
         n + ", value: total, label: 'item" + n + "' }; }\n";
    s += "registry['h" + n + "'] = handler" + n + ";\n";
  }
  s += "exports.count = Object.keys(registry).length;\n";
  return s;
}

void BM_CreateEngineAndEval100KBundle(benchmark::State& state) {
  // The loader and its text are built once outside the timed loop, while each iteration makes a
  // new engine that must evaluate the bundle afresh.
  auto loader = std::make_shared<MemoryLoader>();
  loader->files["bundle.js"] = Bundle100K();
  for (auto _ : state) {
    auto engine = MakeEngine(loader);
    benchmark::DoNotOptimize(engine->Eval<int>("require('bundle').count", "chunk"));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(loader->files["bundle.js"].size()));
}

void BM_CreateEngineOnly(benchmark::State& state) {
  // The temporary engine dies at the end of the statement, so the time covers destruction as well
  // as creation.
  for (auto _ : state) benchmark::DoNotOptimize(MakeEngine());
}

BENCHMARK(BM_ScriptToHost_LoopOnly);
BENCHMARK(BM_ScriptToHost_RawCFunction);
BENCHMARK(BM_ScriptToHost_RawCFunctionMember);
BENCHMARK(BM_ScriptToHost_BoundStatic);
BENCHMARK(BM_HostToScript_RawPcall);
BENCHMARK(BM_HostToScript_Delegate);
BENCHMARK(BM_CreateEngineOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateEngineAndEval100KBundle)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Boot cost: the sample game from its scene load to the boot's completion line, beside the
// bare work inside it (creating a script engine and evaluating the same bundle), in one run.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "core/observable_property.h"
#include "host/init_manager.h"
#include "host/ts_bridge.h"
#include "platform/assets/addressables.h"
#include "platform/engine/application.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/world.h"
#include "platform/script/script_engine.h"
#include "platform/script/script_registry.h"
#include "platform/sdk/sdk_stand_ins.h"
#include "runner/runner.h"

namespace {

namespace fs = std::filesystem;

std::atomic<bool> booted{false};

// ROADNEST_SOURCE_DIR/game, else the first game/app.json above the working folder or the program.
fs::path GameFolder() {
  if (const char* root = std::getenv("ROADNEST_SOURCE_DIR")) return fs::path(root) / "game";
  std::error_code ec;
  for (fs::path start : {fs::current_path(ec), fs::read_symlink("/proc/self/exe", ec).parent_path()}) {
    for (fs::path dir = start; !dir.empty(); dir = dir.parent_path()) {
      if (fs::is_regular_file(dir / "game" / "app.json", ec)) return dir / "game";
      if (dir == dir.parent_path()) break;
    }
  }
  return "game";
}

void SetUpOnce() {
  static bool done = [] {
    fs::path data = fs::temp_directory_path() / "roadnest-host-bench";
    fs::create_directories(data);
    Engine::Application::LoadGameFolder(GameFolder(), data);
    Engine::Resources::SetRoot(GameFolder());
    Engine::SceneManager::SetSceneList({GameFolder() / "Scenes/Main.json"});
    Runner::RegisterAllComponents(Engine::ComponentRegistry::Instance());
    Engine::ScriptRegistry::Global().Clear();
    Runner::RegisterAllBindings(Engine::ScriptRegistry::Global());
    Engine::Log::AddHook([](const Engine::LogLine& line) {
      if (line.type == Engine::LogType::Error && line.text == "InitManager初始化完成") booted = true;
    });
    return true;
  }();
  (void)done;
}

// A clean process state for one boot: no objects, no SDK records, no loaded assets.
void FreshStart() {
  Engine::World::Reset();
  Engine::ResetSdkStandIns();
  Template::InitManager::ResetStatics();
  GameLogic::TSBridge::ClearSlots();
  Engine::Addressables::Reset();
  Orvo::ObservableProperty<bool>::UnregisterAll();
  booted = false;
}

void BM_BootSampleGame(benchmark::State& state) {
  SetUpOnce();
  Engine::World& world = Engine::World::Current();
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FreshStart();
    state.ResumeTiming();
    Engine::SceneManager::LoadScene(0);
    while (!booted) {
      world.manualClock().Advance(1.0 / 60.0);
      world.RunFrame();
      ++frames;
      if (frames > 1000000) {
        state.SkipWithError("the sample game never booted");
        break;
      }
    }
  }
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  FreshStart();
}
BENCHMARK(BM_BootSampleGame)->Unit(benchmark::kMillisecond);

// The reference: a booted boot component stays (the bundle reads it), and each iteration
// creates a bare engine over the same loader and evaluates the bundle.
void BM_BareEngineEvaluatesBundle(benchmark::State& state) {
  SetUpOnce();
  FreshStart();
  Engine::World& world = Engine::World::Current();
  Engine::SceneManager::LoadScene(0);
  while (!booted) {
    world.manualClock().Advance(1.0 / 60.0);
    world.RunFrame();
  }
  auto loader = std::make_shared<Engine::DefaultScriptLoader>(GameFolder() / "Resources" / "typescript");
  for (auto _ : state) {
    Engine::ScriptEngine engine(loader);
    engine.Eval("require('bundle')", "chunk");
    benchmark::DoNotOptimize(engine.Context());
    state.PauseTiming();
    world.manualClock().Advance(1.0 / 60.0);
    world.RunFrame();  // drain what the bundle queued
    state.ResumeTiming();
  }
  FreshStart();
}
BENCHMARK(BM_BareEngineEvaluatesBundle)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Frame step cost of the headless engine: idle components and waiting routines, against an
// empty world and a bare loop of virtual calls measured in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/component_registry.h"
#include "platform/engine/routine.h"
#include "platform/engine/test_world.h"

namespace {

// Measures how much a frame costs per component or per coroutine by filling a world with kCount of
// one kind and stepping it. Each filled-world benchmark builds its population, takes one
// unmeasured step so first-frame work stays out of the figure, then hands over to StepFrames for
// the timed loop and the counter. The empty world reports plain frame time, the fixed part
// contained in the other frame figures. The virtual-call loop uses the same kCount, so its
// ns_per_item compares directly.
constexpr int kCount = 10000;

class IdleUpdater : public Engine::Component {
 public:
  // Touching this keeps the body from being empty while adding next to no work of its own.
  void Update() override { benchmark::DoNotOptimize(this); }
};

// Overrides nothing, so its frame figure shows what a component costs merely by existing.
class NoHooks : public Engine::Component {};

class Waiter : public Engine::Component {};

Engine::Routine WaitLong() {
  // At 1/60 s a step this wait spans about 60 million frames, so the routines stay suspended while
  // measured.
  co_await Engine::WaitForSeconds(1.0e6f);
}
Engine::Routine WaitFrames() {
  // Never finishes by itself, so the number of live routines doesn't shrink during the run.
  for (;;) co_yield nullptr;
}

void StepFrames(benchmark::State& state, Engine::TestWorld& tw, int perObject) {
  for (auto _ : state) tw.Step(1, 1.0 / 60.0);
  // The value is per iteration and the library scales it by the iteration count: 10,000 items in a
  // 50 µs frame give 5 ns.
  state.counters["ns_per_item"] =
      benchmark::Counter(static_cast<double>(kCount * perObject),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_EmptyWorldFrame(benchmark::State& state) {
  Engine::TestWorld tw;
  for (auto _ : state) tw.Step(1, 1.0 / 60.0);
}
BENCHMARK(BM_EmptyWorldFrame);

void BM_Frame_10kIdleUpdaters(benchmark::State& state) {
  Engine::TestWorld tw;
  for (int i = 0; i < kCount; ++i) Engine::GameObject::Create("o")->AddComponent<IdleUpdater>();
  tw.Step();
  StepFrames(state, tw, 1);
}
BENCHMARK(BM_Frame_10kIdleUpdaters);

void BM_Frame_10kComponentsWithoutHooks(benchmark::State& state) {
  Engine::TestWorld tw;
  for (int i = 0; i < kCount; ++i) Engine::GameObject::Create("o")->AddComponent<NoHooks>();
  tw.Step();
  StepFrames(state, tw, 1);
}
BENCHMARK(BM_Frame_10kComponentsWithoutHooks);

void BM_Frame_10kRoutinesWaitingSeconds(benchmark::State& state) {
  Engine::TestWorld tw;
  Waiter* host = Engine::GameObject::Create("host")->AddComponent<Waiter>();
  for (int i = 0; i < kCount; ++i) host->StartCoroutine(WaitLong());
  tw.Step();
  StepFrames(state, tw, 1);
}
BENCHMARK(BM_Frame_10kRoutinesWaitingSeconds);

void BM_Frame_10kRoutinesYieldingEachFrame(benchmark::State& state) {
  Engine::TestWorld tw;
  Waiter* host = Engine::GameObject::Create("host")->AddComponent<Waiter>();
  for (int i = 0; i < kCount; ++i) host->StartCoroutine(WaitFrames());
  tw.Step();
  StepFrames(state, tw, 1);
}
BENCHMARK(BM_Frame_10kRoutinesYieldingEachFrame);

// Reference: the same number of virtual calls through a plain pointer vector.
struct Base {
  virtual ~Base() = default;
  virtual void Tick() {}
};
struct Derived : Base {
  void Tick() override { benchmark::DoNotOptimize(this); }
};

void BM_Reference_10kVirtualCalls(benchmark::State& state) {
  std::vector<std::unique_ptr<Base>> owned;
  // Raw pointers are what the loop walks; owned keeps the objects alive.
  std::vector<Base*> list;
  for (int i = 0; i < kCount; ++i) {
    owned.push_back(std::make_unique<Derived>());
    list.push_back(owned.back().get());
  }
  for (auto _ : state) {
    for (Base* b : list) b->Tick();
  }
  state.counters["ns_per_item"] =
      benchmark::Counter(kCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Reference_10kVirtualCalls);

}  // namespace

BENCHMARK_MAIN();

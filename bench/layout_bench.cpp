// A vertical layout pass after the first child goes: the animated group (which starts a glide for
// every remaining child) against the plain vertical group, per child, with the allocations of a
// pass.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/alloc_counter.h"
#include "platform/engine/game_object.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/tween/tween.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/register_ui.h"
#include "presentation/animation_vertical_layout_group.h"
#include "presentation/register_presentation.h"

namespace {

// Builds a fresh list of rows for each iteration, lays it out once, removes the first row and lays
// it out again; that second Rebuild is the pass of interest. The group type is a template
// parameter, so both benchmarks share identical rows and settings, and any Group needs the two
// child height flags and Rebuild. Allocations are summed across iterations from counter readings
// around the second pass, then averaged at the end.
template <class Group>
void RunPass(benchmark::State& state) {
  const int children = static_cast<int>(state.range(0));
  uint64_t allocations = 0;
  int64_t passes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Engine::TestWorld world;
    Engine::RegisterPlatformUi(world.registry());
    RegisterPresentation(world.registry());
    Engine::GameObject* go = Engine::GameObject::Create("List");
    go->AddComponent<Engine::RectTransform>()->SetSizeDelta({300, 50.0f * children});
    std::vector<Engine::GameObject*> rows;
    for (int i = 0; i < children; ++i) {
      Engine::GameObject* row = Engine::GameObject::Create("Row");
      row->transform()->SetParent(go->transform(), false);
      row->AddComponent<Engine::RectTransform>()->SetSizeDelta({100, 50});
      rows.push_back(row);
    }
    auto* group = go->AddComponent<Group>();
    group->childControlHeight = false;
    group->childForceExpandHeight = false;
    // Places every row beforehand, so the measured pass starts from a settled layout instead of
    // first placement.
    group->Rebuild();
    // Immediate, because no frame is stepped before the next Rebuild, which must already see one
    // row fewer. The first entry of rows dangles from here on and isn't read again.
    Engine::DestroyImmediate(rows.front());
    uint64_t before = BenchAlloc::Count();
    state.ResumeTiming();
    group->Rebuild();
    state.PauseTiming();
    allocations += BenchAlloc::Count() - before;
    ++passes;
    state.ResumeTiming();
  }
  // One row was destroyed, so 100 children count as 99 per pass.
  state.counters["ns_per_child"] =
      benchmark::Counter(static_cast<double>(passes) * (children - 1),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // The fallback to 1 avoids dividing by zero if the loop body never ran.
  state.counters["allocs_per_pass"] =
      static_cast<double>(allocations) / static_cast<double>(passes ? passes : 1);
}

void BM_AnimatedVerticalPass(benchmark::State& state) {
  RunPass<AnimationVerticalLayoutGroup>(state);
}
void BM_PlainVerticalPass(benchmark::State& state) {
  RunPass<Engine::VerticalLayoutGroup>(state);
}
BENCHMARK(BM_AnimatedVerticalPass)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainVerticalPass)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

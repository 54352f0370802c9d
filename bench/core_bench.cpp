// Costs of the core framework's hot paths: an observable write with 0, 1 and 10 observers,
// and one manager pass over 10,000 timers. Each has a reference loop doing the bare work
// (store an int and call std::functions; call one std::function per timer) for comparison.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/observable_properties.h"
#include "core/timer.h"
#include "platform/engine/test_world.h"
#include "platform/engine/world.h"

namespace {

// Times observable writes and timer updates, pairing each with a hand-written loop that runs in
// the same program. The write pair runs with the same observer counts, and the timer pair shares
// kTimers, so their figures can be compared directly. Callbacks add to a local counter captured by
// reference, which is handed to DoNotOptimize after the loop so their work can't be discarded.
// Setup happens before each measured loop and isn't timed.
void BM_SetValue(benchmark::State& state) {
  auto property = Orvo::IntObservableProperty::Create(0);
  int64_t sink = 0;
  for (int i = 0; i < state.range(0); ++i) property->AddObserver([&sink](const int32_t& v) { sink += v; });
  int32_t next = 1;
  for (auto _ : state) {
    property->Value(next);
    // Alternating 1, 2, 1, 2 from a start of 0 makes every write differ from the value before it.
    next = next == 1 ? 2 : 1;
  }
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_SetValue)->Arg(0)->Arg(1)->Arg(10);

void BM_SetValueReference(benchmark::State& state) {
  std::vector<std::function<void(const int32_t&)>> observers;
  int64_t sink = 0;
  for (int i = 0; i < state.range(0); ++i) observers.push_back([&sink](const int32_t& v) { sink += v; });
  int32_t value = 0;
  int32_t next = 1;
  for (auto _ : state) {
    // Always true here, since next alternates; it keeps a comparison in the reference's cost.
    if (value != next) {
      value = next;
      for (const auto& observer : observers) observer(value);
    }
    benchmark::DoNotOptimize(value);
    next = next == 1 ? 2 : 1;
  }
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_SetValueReference)->Arg(0)->Arg(1)->Arg(10);

constexpr int kTimers = 10'000;

void BM_TimerPass(benchmark::State& state) {
  Engine::TestWorld world;
  int64_t updates = 0;
  std::vector<std::shared_ptr<Template::Timer>> timers;
  for (int i = 0; i < kTimers; ++i) {
    timers.push_back(Template::Timer::Register(
        1e9f, nullptr, [&updates](float) { ++updates; }, true));
  }
  auto* manager = Engine::FindObjectOfType<Template::Timer::TimerManager>();
  for (auto _ : state) {
    // Called directly instead of through world.Step(), so the rest of the frame loop stays out of
    // the figure.
    manager->UpdateAllTimers();
  }
  // Inverted rate: elapsed time divided by iterations times kTimers, so a 50 µs pass reads as 5 ns
  // per timer.
  state.counters["ns_per_timer"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kTimers,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  benchmark::DoNotOptimize(updates);
}
BENCHMARK(BM_TimerPass)->Unit(benchmark::kMicrosecond);

void BM_TimerPassReference(benchmark::State& state) {
  int64_t updates = 0;
  std::vector<std::function<void(float)>> callbacks(kTimers, [&updates](float) { ++updates; });
  float now = 0;
  for (auto _ : state) {
    now += 1.0f / 60.0f;
    for (const auto& callback : callbacks) callback(now);
  }
  state.counters["ns_per_timer"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kTimers,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  benchmark::DoNotOptimize(updates);
}
BENCHMARK(BM_TimerPassReference)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

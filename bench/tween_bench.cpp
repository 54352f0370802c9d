// Tween library cost per running tween and frame, against a bare loop that eases the same values
// and calls one std::function setter each; and the allocations of a steady frame. Counting the
// visible characters of a typed text, ns per byte: a text full of '<' against plain text.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "platform/engine/test_world.h"
#include "platform/tween/ease.h"
#include "platform/tween/rich_text.h"
#include "platform/tween/tween.h"

namespace {

constexpr int kTweens = 10000;
constexpr double kDelta = 1.0 / 60.0;
const Engine::Ease kEases[] = {Engine::Ease::OutQuad, Engine::Ease::InSine, Engine::Ease::InBack,
                               Engine::Ease::OutBack};

void BM_TweenFrame(benchmark::State& state) {
  Engine::TestWorld world;
  std::vector<float> values(kTweens, 0.0f);
  std::vector<Engine::TweenHandle> tweens;
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[i];
    auto t = Engine::TweenFloat([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1e9f);
    t->SetEase(kEases[i % 4]);
    tweens.push_back(t);
  }
  world.Step(2, kDelta);  // every tween has begun
  uint64_t before = BenchAlloc::Count();
  int64_t frames = 0;
  for (auto _ : state) {
    world.Step(1, kDelta);
    ++frames;
  }
  benchmark::DoNotOptimize(values.data());
  state.counters["ns_per_tween"] = benchmark::Counter(
      static_cast<double>(frames) * kTweens, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      static_cast<double>(BenchAlloc::Count() - before) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_TweenFrame)->Unit(benchmark::kMicrosecond);

struct Bare {
  float start, end, elapsed, duration;
  Engine::Ease ease;
  std::function<void(float)> set;
};

void BM_BareEaseLoop(benchmark::State& state) {
  std::vector<float> values(kTweens, 0.0f);
  std::vector<Bare> items;
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[i];
    items.push_back(Bare{0.0f, 1.0f, 0.0f, 1e9f, kEases[i % 4], [v](float x) { *v = x; }});
  }
  int64_t frames = 0;
  for (auto _ : state) {
    const float delta = static_cast<float>(kDelta);
    for (Bare& b : items) {
      b.elapsed += delta;
      b.set(b.start + (b.end - b.start) * Engine::EaseValue(b.ease, b.elapsed / b.duration));
    }
    ++frames;
  }
  benchmark::DoNotOptimize(values.data());
  state.counters["ns_per_tween"] = benchmark::Counter(
      static_cast<double>(frames) * kTweens, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareEaseLoop)->Unit(benchmark::kMicrosecond);

// Texts of 20,000 bytes: plain letters, and '<' with no tag closed (a stray '<' before each '>').
void CountVisible(benchmark::State& state, const std::string& text) {
  size_t count = 0;
  for (auto _ : state) {
    count += Engine::RichText::VisibleLength(text);
    benchmark::DoNotOptimize(count);
  }
  state.counters["ns_per_byte"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(text.size()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_VisibleLengthPlain(benchmark::State& state) {
  CountVisible(state, std::string(20000, 'a'));
}
void BM_VisibleLengthOpenBrackets(benchmark::State& state) {
  CountVisible(state, std::string(19999, '<') + ">");
}
BENCHMARK(BM_VisibleLengthPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VisibleLengthOpenBrackets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Texture2DExtension::Overlay of a 1024 x 1024 target on a 1024 x 1024 source, against a plain
// loop that blends the same two pixel arrays by the target's alpha, in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/texture2d_extension.h"
#include "platform/math/mathf.h"

namespace {

constexpr int kSide = 1024;

// Varied alphas (inside and outside [0, 1]) so no branch or constant folding shortcuts the blend.
void Fill(Engine::Texture2D& tex, float seed) {
  Engine::Color* p = tex.pixelData();
  for (int i = 0; i < kSide * kSide; ++i) {
    float f = static_cast<float>((i * 37 + static_cast<int>(seed * 101)) % 1000) / 1000.0f;
    p[i] = Engine::Color(f, 1.0f - f, f * 0.5f, f * 1.2f - 0.1f);
  }
}

void BM_Overlay(benchmark::State& state) {
  Engine::Texture2D source(kSide, kSide);
  Engine::Texture2D target(kSide, kSide);
  Fill(source, 0.3f);
  Fill(target, 0.7f);
  for (auto _ : state) {
    Texture2DExtension::Overlay(source, target, 0, 0);
    benchmark::DoNotOptimize(source.pixelData());
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_pixel"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSide * kSide,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Overlay)->Unit(benchmark::kMicrosecond);

// The reference: the same blend over the same two textures' pixel arrays, nothing else.
void BM_PlainBlendLoop(benchmark::State& state) {
  Engine::Texture2D source(kSide, kSide);
  Engine::Texture2D target(kSide, kSide);
  Fill(source, 0.3f);
  Fill(target, 0.7f);
  Engine::Color* s = source.pixelData();
  const Engine::Color* t = static_cast<const Engine::Texture2D&>(target).pixelData();
  for (auto _ : state) {
    for (int i = 0; i < kSide * kSide; ++i) {
      const float a = Engine::Mathf::Clamp01(t[i].a);
      s[i].r += (t[i].r - s[i].r) * a;
      s[i].g += (t[i].g - s[i].g) * a;
      s[i].b += (t[i].b - s[i].b) * a;
      s[i].a += (t[i].a - s[i].a) * a;
    }
    benchmark::DoNotOptimize(s);
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_pixel"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSide * kSide,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainBlendLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Costs of the math calls that run per object per frame: rotating points, composing and reading
// back Euler angles, vector text. The reference is the same rotation done through a 3x3 matrix.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/math/math.h"

namespace {

using Engine::Quaternion;
using Engine::Vector3;

std::vector<Vector3> Points() {
  std::vector<Vector3> points;
  for (int i = 0; i < 1024; ++i) points.emplace_back(i * 0.5f, -i * 0.25f, i * 0.125f);
  return points;
}

void BM_QuaternionRotatePoint(benchmark::State& state) {
  std::vector<Vector3> points = Points();
  Quaternion q = Quaternion::Euler(30.0f, 45.0f, 60.0f);
  for (auto _ : state) {
    for (const Vector3& p : points) benchmark::DoNotOptimize(q * p);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_QuaternionRotatePoint);

// Reference: the same rotation as a precomputed matrix.
void BM_ReferenceMatrixRotatePoint(benchmark::State& state) {
  std::vector<Vector3> points = Points();
  Quaternion q = Quaternion::Euler(30.0f, 45.0f, 60.0f);
  Vector3 c0 = q * Vector3::right, c1 = q * Vector3::up, c2 = q * Vector3::forward;
  for (auto _ : state) {
    for (const Vector3& p : points) benchmark::DoNotOptimize(c0 * p.x + c1 * p.y + c2 * p.z);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_ReferenceMatrixRotatePoint);

void BM_EulerRoundTrip(benchmark::State& state) {
  float angle = 0.0f;
  for (auto _ : state) {
    angle += 0.37f;
    benchmark::DoNotOptimize(Quaternion::Euler(angle, angle * 2.0f, -angle).eulerAngles());
  }
}
BENCHMARK(BM_EulerRoundTrip);

void BM_LookRotation(benchmark::State& state) {
  std::vector<Vector3> points = Points();
  for (auto _ : state) {
    for (const Vector3& p : points) benchmark::DoNotOptimize(Quaternion::LookRotation(p + Vector3::forward));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_LookRotation);

void BM_Vector3ToString(benchmark::State& state) {
  Vector3 v(1.2345f, -678.9f, 0.005f);
  for (auto _ : state) benchmark::DoNotOptimize(v.ToString());
}
BENCHMARK(BM_Vector3ToString);

}  // namespace

BENCHMARK_MAIN();

// Cost of the headless physics' ray casts over a field of colliders, against the sphere and
// circle overlap queries over the same field measured in the same run.
#include <benchmark/benchmark.h>

#include "platform/engine/game_object.h"
#include "platform/engine/test_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics.h"

namespace {

// A grid of alternating spheres and boxes (3D) and circles and boxes (2D), one per cell.
void Fill(int count) {
  for (int i = 0; i < count; ++i) {
    Engine::GameObject* go = Engine::GameObject::Create("c");
    go->transform()->SetPosition(
        {static_cast<float>(i % 32) * 2.0f, static_cast<float>(i / 32) * 2.0f, 5.0f});
    if (i % 2 == 0) {
      go->AddComponent<Engine::SphereCollider>();
      go->AddComponent<Engine::CircleCollider2D>();
    } else {
      go->AddComponent<Engine::BoxCollider>();
      go->AddComponent<Engine::BoxCollider2D>();
    }
  }
}

void BM_Raycast3D(benchmark::State& state) {
  Engine::TestWorld tw;
  Fill(static_cast<int>(state.range(0)));
  Engine::RaycastHit hit;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Engine::Physics::Raycast({10.0f, 10.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, hit));
  }
}
BENCHMARK(BM_Raycast3D)->Arg(64)->Arg(1024);

void BM_OverlapSphereReference(benchmark::State& state) {
  Engine::TestWorld tw;
  Fill(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Engine::Physics::OverlapSphere({10.0f, 10.0f, 5.0f}, 1.0f));
}
BENCHMARK(BM_OverlapSphereReference)->Arg(64)->Arg(1024);

void BM_Raycast2D(benchmark::State& state) {
  Engine::TestWorld tw;
  Fill(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(Engine::Physics2D::Raycast({-1.0f, 10.0f}, {1.0f, 0.0f}));
  }
}
BENCHMARK(BM_Raycast2D)->Arg(64)->Arg(1024);

void BM_OverlapCircleReference(benchmark::State& state) {
  Engine::TestWorld tw;
  Fill(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Engine::Physics2D::OverlapCircleAll({10.0f, 10.0f}, 1.0f));
}
BENCHMARK(BM_OverlapCircleReference)->Arg(64)->Arg(1024);

}  // namespace

BENCHMARK_MAIN();

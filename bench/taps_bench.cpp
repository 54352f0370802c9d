// Cost of a frame in which 10 touches end as taps, over 1,000 colliders (10 on each ray) and
// 1,000 registered names, against the same 10 non-allocating ray casts measured in the same
// run. The tap frame also reports its heap allocations: only the 10 "Hit" log lines may
// allocate.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/test_world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "world/ray_manager.h"
#include "world/register_world_taps.h"

namespace {

constexpr int kColumns = 100;
constexpr int kPerColumn = 10;
constexpr int kTouches = 10;

// A camera looking straight down over a 10 x 10 grid of columns, each a stack of 10 boxes.
struct Field {
  Engine::TestWorld world;
  Engine::Camera* camera = nullptr;
  RayManager* manager = nullptr;
  std::vector<Engine::Vector2> touchPoints;
  std::vector<Engine::Ray> rays;
  int handled = 0;

  Field() {
    RegisterWorldTaps(world.registry());
    Engine::GameObject* cam = Engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 100, 0});
    cam->transform()->SetEulerAngles({90, 0, 0});
    camera = cam->AddComponent<Engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 10;
    manager = Engine::GameObject::Create("RayManager")->AddComponent<RayManager>();
    manager->Init();
    for (int c = 0; c < kColumns; ++c) {
      Engine::Vector3 base(static_cast<float>(c % 10) - 4.5f, 0, static_cast<float>(c / 10) - 4.5f);
      for (int k = 0; k < kPerColumn; ++k) {
        std::string name = "Box" + std::to_string(c * kPerColumn + k);
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->transform()->SetPosition(base + Engine::Vector3(0, static_cast<float>(k), 0));
        go->AddComponent<Engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        manager->Register(name, "bench", [this](Engine::Transform*) { ++handled; });
      }
    }
    for (int t = 0; t < kTouches; ++t) {
      int column = t * 11;  // spread over the grid
      Engine::Vector3 base(static_cast<float>(column % 10) - 4.5f, 0, static_cast<float>(column / 10) - 4.5f);
      Engine::Vector3 screen = camera->WorldToScreenPoint(base);
      touchPoints.emplace_back(screen.x, screen.y);
      rays.push_back(camera->ScreenPointToRay(screen));
    }
    world.Step(1);
  }
};

void BM_TapFrame(benchmark::State& state) {
  Field field;
  uint64_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int t = 0; t < kTouches; ++t)
      Engine::Input::FingerDown(t, field.touchPoints[static_cast<size_t>(t)]);
    field.world.Step(1);  // the touches begin
    for (int t = 0; t < kTouches; ++t) Engine::Input::FingerUp(t);
    field.world.log().Clear();
    uint64_t before = BenchAlloc::Count();
    state.ResumeTiming();
    field.world.Step(1);  // the touches end as taps
    state.PauseTiming();
    allocations += BenchAlloc::Count() - before;
    ++frames;
    field.world.Step(1);  // the lifted touches leave the list
    state.ResumeTiming();
  }
  if (field.handled != frames * kTouches) state.SkipWithError("not every tap reached its handler");
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_TapFrame)->Unit(benchmark::kMicrosecond);

void BM_TenRaycastsReference(benchmark::State& state) {
  Field field;
  std::vector<Engine::RaycastHit> hits(RayManager::kHitBufferSize);
  for (auto _ : state) {
    for (const Engine::Ray& ray : field.rays) {
      benchmark::DoNotOptimize(Engine::Physics::RaycastNonAlloc(ray, hits));
    }
  }
}
BENCHMARK(BM_TenRaycastsReference)->Unit(benchmark::kMicrosecond);

// What one dispatched tap's log line costs on its own: building "Hit ------ $" + name and
// writing it through the log (with the same captured log as the tap frame).
void BM_HitLogLineReference(benchmark::State& state) {
  Engine::TestWorld world;
  std::string name = "Box123";
  uint64_t allocations = 0;
  int64_t lines = 0;
  for (auto _ : state) {
    uint64_t before = BenchAlloc::Count();
    Engine::Log::Error("Hit ------ $" + name);
    allocations += BenchAlloc::Count() - before;
    ++lines;
    if (lines % 1024 == 0) world.log().Clear();
  }
  state.counters["allocs_per_line"] = static_cast<double>(allocations) / static_cast<double>(lines);
}
BENCHMARK(BM_HitLogLineReference);

}  // namespace

BENCHMARK_MAIN();

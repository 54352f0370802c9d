// Costs of the world tasks: one frame with N drivers walking with NavMove and N circle
// countdowns ticking in their trees (ns per actor per frame), against the same frame with the
// bare navigation agents walking and no mover or tree (the reference); and draining a queue of
// 200 walking actors (every Dequeue sends the rest one slot forward).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "host/ts_bridge.h"
#include "platform/bt/behavior_tree.h"
#include "platform/bt/task_registry.h"
#include "platform/bt/tree_asset.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "world/nav_move.h"
#include "world/queue_point.h"
#include "world/register_world_runs.h"
#include "world/register_world_tasks.h"
#include "world/scene_managers.h"

namespace {

using Engine::Vector3;

struct Scene {
  Engine::TestWorld world;
  std::vector<Engine::GameObject*> actors;

  Scene() {
    Engine::TaskRegistry::Instance().Reset();
    RegisterWorldRuns(world.registry());
    RegisterWorldTasks(world.registry());
    GameLogic::TSBridge::ClearSlots();
    Engine::GameObject::Create("Ground")->AddComponent<Engine::NavMeshSurface>()->size =
        Engine::Vector2(1000, 1000);
    Engine::GameObject::Create("Managers")->AddComponent<GameLogic::SceneManagers>();
  }
  ~Scene() { Engine::TaskRegistry::Instance().Reset(); }

  Engine::GameObject* Walker(int i) {
    auto* go = Engine::GameObject::Create("Driver" + std::to_string(i));
    go->transform()->SetPosition(
        Vector3(static_cast<float>(i % 100) * 2.0f, 0, static_cast<float>(i / 100) * 2.0f));
    go->AddComponent<Engine::NavMeshAgent>()->speed = 2.0f;
    actors.push_back(go);
    return go;
  }
};

// Sends the mover back and forth along x so it never stops walking.
void Walk(GameLogic::NavMove* mover, float x0, float z) {
  Engine::Ref<GameLogic::NavMove> ref(mover);
  auto there = std::make_shared<bool>(true);
  auto leg = std::make_shared<std::function<void()>>();
  *leg = [ref, there, leg, x0, z] {
    GameLogic::NavMove* m = ref.Get();
    if (!m) return;
    *there = !*there;
    m->SetDestination(Vector3(x0 + (*there ? 40.0f : 0.0f), 0, z), *leg);
  };
  mover->SetDestination(Vector3(x0 + 40.0f, 0, z), *leg);
}

void BM_WalkersAndCircles(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Scene scene;
  auto asset = Engine::TreeAsset::FromText(
      R"({"name": "Circle", "variables": {"Me": {"kind": "object"}},
          "root": {"task": "GameLogic.CircleAction", "fields": {"Follow": {"var": "Me"}, "Duration": 1000000}}})",
      "BTData/Circle");
  for (int i = 0; i < n; ++i) {
    Engine::GameObject* go = scene.Walker(i);
    auto* mover = go->AddComponent<GameLogic::NavMove>();
    auto* tree = go->AddComponent<Engine::BehaviorTree>();
    tree->StartWhenEnabled = false;
    tree->SetAsset(asset);
    tree->SetVariable("Me", Engine::Ref<Engine::GameObject>(go));
    tree->EnableTree();
    scene.world.Step();
    Walk(mover, go->transform()->position().x, go->transform()->position().z);
  }
  scene.world.Step(2);
  for (auto _ : state) scene.world.Step(1, 1.0 / 60.0);
  state.counters["ns_per_actor_frame"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WalkersAndCircles)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Reference: the same number of bare agents walking, no mover, no tree.
void BM_BareAgents(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Scene scene;
  for (int i = 0; i < n; ++i) scene.Walker(i);
  scene.world.Step();
  for (auto* go : scene.actors)
    go->GetComponent<Engine::NavMeshAgent>()->SetDestination(Vector3(900, 0, 900));
  for (auto _ : state) scene.world.Step(1, 1.0 / 60.0);
  state.counters["ns_per_actor_frame"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareAgents)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_DrainQueueOf200(benchmark::State& state) {
  Scene scene;
  auto* pointObject = Engine::GameObject::Create("Queue");
  auto* point = pointObject->AddComponent<QueuePoint>();
  point->size = 200;
  point->space = 1.0f;
  for (int i = 0; i < 200; ++i) scene.Walker(i)->AddComponent<GameLogic::NavMove>();
  scene.world.Step();
  for (auto _ : state) {
    state.PauseTiming();
    // A frame between drains, as in a game: ended arrival checks are swept away.
    scene.world.Step();
    for (auto* go : scene.actors) point->Enqueue(go);
    state.ResumeTiming();
    while (point->Count() > 0) benchmark::DoNotOptimize(point->Dequeue());
  }
}
BENCHMARK(BM_DrainQueueOf200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

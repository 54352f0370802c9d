// Behaviour runs: many concurrent runs of a tree of 20 leaves ticked by the frame loop (each
// leaf reaches its run and the run's info, as the game's tasks do; the tree starts again from
// its root once it completes so every leaf runs every tick), against the same trees on bare
// tree components; and the life of one run with 10 snapshot entries (start, record, finish
// with playback, destruction at the end of the frame). Heap allocations per steady-state frame
// come from a counting operator new.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/alloc_counter.h"
#include "platform/bt/behavior_tree.h"
#include "platform/bt/task_registry.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "world/bt_action_base.h"
#include "world/bt_manager.h"
#include "world/register_world_runs.h"
#include "world/snapshots.h"

namespace {

constexpr int kLeaves = 20;

// Reads its run's info through the task base and counts.
class RunLeaf : public GameLogic::BTActionBase {
 public:
  int seen = 0;
  Engine::TaskStatus OnUpdate() override {
    GameLogic::Behavior* run = Behavior();
    if (run != nullptr && run->Info && run->Info->Truck.IsSet()) ++seen;
    return Engine::TaskStatus::Success;
  }
};

// The same work without a run.
class BareLeaf : public Engine::ActionTask {
 public:
  int seen = 0;
  Engine::TaskStatus OnUpdate() override {
    ++seen;
    return Engine::TaskStatus::Success;
  }
};

std::shared_ptr<const Engine::TreeAsset> MakeAsset(const char* leaf) {
  nlohmann::json children = nlohmann::json::array();
  for (int i = 0; i < kLeaves; ++i) children.push_back({{"task", leaf}});
  nlohmann::json tree = {{"name", "Visit"}, {"root", {{"task", "Sequence"}, {"children", children}}}};
  return Engine::TreeAsset::Parse(tree, "BTData/Visit");
}

struct RunsSetup {
  RunsSetup() {
    auto& tasks = Engine::TaskRegistry::Instance();
    tasks.Reset();
    tasks.Register<RunLeaf>("Bench.RunLeaf");
    tasks.Register<BareLeaf>("Bench.BareLeaf");
    RegisterWorldRuns(world.registry());
    Engine::GameObject* root = Engine::GameObject::Create("BT");
    Engine::GameObject* nodeObject = Engine::GameObject::Create("Trucks");
    nodeObject->transform()->SetParent(root->transform());
    node = nodeObject->AddComponent<GameLogic::BehaviorNode>();
    node->BehaviorType = "Truck";
    manager = root->AddComponent<GameLogic::BTManager>();
  }
  ~RunsSetup() {
    Engine::World::Reset();
    Engine::TaskRegistry::Instance().Reset();
  }
  Engine::TestWorld world;
  GameLogic::BTManager* manager = nullptr;
  GameLogic::BehaviorNode* node = nullptr;
};

void Report(benchmark::State& state, int64_t runs, uint64_t allocations) {
  state.SetItemsProcessed(state.iterations() * runs * kLeaves);
  state.counters["ns_per_leaf"] =
      benchmark::Counter(static_cast<double>(state.iterations() * runs * kLeaves),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_RunsPerFrame(benchmark::State& state) {
  const int runs = static_cast<int>(state.range(0));
  RunsSetup setup;
  auto asset = MakeAsset("Bench.RunLeaf");
  for (int i = 0; i < runs; ++i) {
    auto info = std::make_shared<GameLogic::BehaviorInfo>();
    info->Truck = Engine::GameObject::Create("Truck");
    GameLogic::Behavior* run = setup.node->CreateBehavior(asset, info);
    run->_behaviorTree->DisableTree();
    run->_behaviorTree->RestartWhenComplete = true;
    run->_behaviorTree->EnableTree();
  }
  setup.world.Step(3);
  uint64_t before = BenchAlloc::Count();
  for (auto _ : state) setup.world.Step();
  Report(state, runs, BenchAlloc::Count() - before);
}
BENCHMARK(BM_RunsPerFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Reference: the same trees on bare tree components, no runs.
void BM_BareTreesPerFrame(benchmark::State& state) {
  const int trees = static_cast<int>(state.range(0));
  RunsSetup setup;
  auto asset = MakeAsset("Bench.BareLeaf");
  for (int i = 0; i < trees; ++i) {
    auto* tree = Engine::GameObject::Create("Tree")->AddComponent<Engine::BehaviorTree>();
    tree->StartWhenEnabled = false;
    tree->RestartWhenComplete = true;
    tree->SetAsset(asset);
    tree->EnableTree();
  }
  setup.world.Step(3);
  uint64_t before = BenchAlloc::Count();
  for (auto _ : state) setup.world.Step();
  Report(state, trees, BenchAlloc::Count() - before);
}
BENCHMARK(BM_BareTreesPerFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One run's life: StartBehavior, 10 snapshot entries, Finish(true) with playback, and the frame
// that destroys its object.
void BM_RunStartRecordFinish(benchmark::State& state) {
  RunsSetup setup;
  std::vector<Engine::GameObject*> objects;
  for (int i = 0; i < 10; ++i) objects.push_back(Engine::GameObject::Create("Object"));
  setup.manager->BehaviorItems.push_back(MakeAsset("Bench.RunLeaf"));
  auto info = std::make_shared<GameLogic::BehaviorInfo>();
  info->Truck = objects[0];
  int finished = 0;
  for (auto _ : state) {
    GameLogic::Behavior* run =
        setup.manager->StartBehavior("Truck", "Visit", info, [&finished] { ++finished; });
    for (Engine::GameObject* go : objects) run->Record(go, std::make_shared<GameLogic::PositionSnapshot>(go));
    run->Finish(true);
    setup.world.Step();
  }
  state.SetItemsProcessed(state.iterations());
  benchmark::DoNotOptimize(finished);
}
BENCHMARK(BM_RunStartRecordFinish)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

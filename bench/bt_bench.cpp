// Tick cost of the behaviour-tree runtime: many concurrent trees, each a Sequence of 20 leaves
// that all run every tick (the tree starts again from its root once it completes), ticked
// directly and through the engine's frame loop; plus trees whose one current leaf keeps
// running. Heap allocations per steady-state frame come from a counting operator new. The
// reference is a pointer-based tree of std::function leaves reading a string-keyed blackboard,
// the shape general-purpose tree libraries take.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/alloc_counter.h"
#include "platform/bt/behavior_tree.h"
#include "platform/bt/task_registry.h"
#include "platform/bt/tree_instance.h"
#include "platform/engine/test_world.h"

namespace {

constexpr int kLeaves = 20;

// A leaf that reads a shared speed, adds it to a shared total and succeeds (or keeps running).
class Accumulate : public Engine::ActionTask {
 public:
  Engine::SharedFloat Speed;
  Engine::SharedFloat Total;
  bool KeepRunning = false;
  Engine::TaskStatus OnUpdate() override {
    Total.SetValue(Total.Value() + Speed.Value());
    return KeepRunning ? Engine::TaskStatus::Running : Engine::TaskStatus::Success;
  }
};

std::shared_ptr<const Engine::TreeAsset> MakeAsset(bool keepRunning) {
  auto& registry = Engine::TaskRegistry::Instance();
  registry.Reset();
  registry.Register<Accumulate>("Bench.Accumulate")
      .Field("Speed", &Accumulate::Speed)
      .Field("Total", &Accumulate::Total)
      .Field("KeepRunning", &Accumulate::KeepRunning);
  nlohmann::json children = nlohmann::json::array();
  for (int i = 0; i < kLeaves; ++i) {
    children.push_back(
        {{"task", "Bench.Accumulate"},
         {"fields",
          {{"Speed", {{"var", "Speed"}}}, {"Total", {{"var", "Total"}}}, {"KeepRunning", keepRunning}}}});
  }
  nlohmann::json tree = {
      {"name", "Bench"},
      {"variables", {{"Speed", {{"kind", "float"}, {"value", 0.5}}}, {"Total", {{"kind", "float"}}}}},
      {"root", {{"task", "Sequence"}, {"children", children}}}};
  return Engine::TreeAsset::Parse(tree, "BTData/Bench");
}

void Report(benchmark::State& state, int64_t trees, int64_t leavesPerTick, uint64_t allocations) {
  state.SetItemsProcessed(state.iterations() * trees * leavesPerTick);
  state.counters["ns_per_leaf"] =
      benchmark::Counter(static_cast<double>(state.iterations() * trees * leavesPerTick),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// Ticks TreeInstances directly: the runtime's own cost.
void BM_TreeTickAllLeaves(benchmark::State& state) {
  const int trees = static_cast<int>(state.range(0));
  auto asset = MakeAsset(false);
  std::vector<std::unique_ptr<Engine::TreeInstance>> instances;
  for (int i = 0; i < trees; ++i) {
    instances.push_back(std::make_unique<Engine::TreeInstance>(asset));
    instances.back()->restartWhenComplete = true;
    instances.back()->Start();
    instances.back()->Tick();
  }
  uint64_t before = BenchAlloc::Count();
  for (auto _ : state) {
    for (auto& tree : instances) tree->Tick();
  }
  Report(state, trees, kLeaves, BenchAlloc::Count() - before);
  instances.clear();
  Engine::TaskRegistry::Instance().Reset();
}
BENCHMARK(BM_TreeTickAllLeaves)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Trees whose current leaf keeps running: one step per tree per tick (ns_per_leaf is per tree).
void BM_TreeTickRunningLeaf(benchmark::State& state) {
  const int trees = static_cast<int>(state.range(0));
  auto asset = MakeAsset(true);
  std::vector<std::unique_ptr<Engine::TreeInstance>> instances;
  for (int i = 0; i < trees; ++i) {
    instances.push_back(std::make_unique<Engine::TreeInstance>(asset));
    instances.back()->Start();
    instances.back()->Tick();
  }
  uint64_t before = BenchAlloc::Count();
  for (auto _ : state) {
    for (auto& tree : instances) tree->Tick();
  }
  Report(state, trees, 1, BenchAlloc::Count() - before);
  instances.clear();
  Engine::TaskRegistry::Instance().Reset();
}
BENCHMARK(BM_TreeTickRunningLeaf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Tree components on their own objects, ticked by the engine's frame loop (its Update dispatch
// included).
void BM_TreeComponentsPerFrame(benchmark::State& state) {
  const int trees = static_cast<int>(state.range(0));
  Engine::TestWorld world;
  Engine::RegisterPlatformBt(world.registry());
  auto asset = MakeAsset(false);
  for (int i = 0; i < trees; ++i) {
    auto* tree = Engine::GameObject::Create("Tree")->AddComponent<Engine::BehaviorTree>();
    tree->StartWhenEnabled = false;
    tree->RestartWhenComplete = true;
    tree->SetAsset(asset);
    tree->EnableTree();
  }
  world.Step(3);
  uint64_t before = BenchAlloc::Count();
  for (auto _ : state) world.Step();
  Report(state, trees, kLeaves, BenchAlloc::Count() - before);
  Engine::World::Reset();
  Engine::TaskRegistry::Instance().Reset();
}
BENCHMARK(BM_TreeComponentsPerFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Reference: heap nodes, virtual ticks down the path, std::function leaves, blackboard by name.
namespace reference {

enum class Status { Failure, Success, Running };
using Blackboard = std::unordered_map<std::string, float>;

struct Node {
  virtual ~Node() = default;
  virtual Status Tick(Blackboard& board) = 0;
};
struct Leaf : Node {
  std::function<Status(Blackboard&)> action;
  Status Tick(Blackboard& board) override { return action(board); }
};
struct Sequence : Node {
  std::vector<std::unique_ptr<Node>> children;
  size_t index = 0;
  Status Tick(Blackboard& board) override {
    while (index < children.size()) {
      Status s = children[index]->Tick(board);
      if (s != Status::Success) {
        if (s == Status::Failure) index = 0;
        return s;
      }
      ++index;
    }
    index = 0;
    return Status::Success;
  }
};

}  // namespace reference

void BM_ReferenceTreeTickAllLeaves(benchmark::State& state) {
  const int trees = static_cast<int>(state.range(0));
  struct Tree {
    reference::Blackboard board;
    reference::Sequence root;
  };
  std::vector<std::unique_ptr<Tree>> all;
  for (int i = 0; i < trees; ++i) {
    auto tree = std::make_unique<Tree>();
    tree->board["Speed"] = 0.5f;
    tree->board["Total"] = 0.0f;
    for (int j = 0; j < kLeaves; ++j) {
      auto leaf = std::make_unique<reference::Leaf>();
      leaf->action = [](reference::Blackboard& board) {
        board["Total"] += board["Speed"];
        return reference::Status::Success;
      };
      tree->root.children.push_back(std::move(leaf));
    }
    all.push_back(std::move(tree));
  }
  uint64_t before = BenchAlloc::Count();
  for (auto _ : state) {
    for (auto& tree : all) tree->root.Tick(tree->board);
  }
  Report(state, trees, kLeaves, BenchAlloc::Count() - before);
}
BENCHMARK(BM_ReferenceTreeTickAllLeaves)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Costs of the trucks and roads: one frame with 10, 100 and 1,000 driving trucks spread over 10
// roads (ns per truck per frame), against the same frame with the trees but no truck logic;
// one road's queue pass alone with its heap allocations counted (goal: none in a steady
// state); and EnterRoad as a road fills up to N trucks.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "platform/engine/test_world.h"
#include "platform/render/renderer.h"
#include "platform/waypoints/register_waypoints.h"
#include "world/register_world_trucks.h"
#include "world/truck_road_manager.h"
#include "world/truck_test_util.h"

namespace {

using namespace GameLogic;
using Engine::Vector3;

// Truck i drives on road i % kRoads, so 1,000 trucks put 100 on each road and 10 put one on each.
constexpr int kRoads = 10;

// A world with its roads and either driving trucks or bare trees, built once per benchmark run.
// The raw pointers own nothing: they name objects created while the world is up, and the world,
// declared first, is destroyed after the lists.
struct Site {
  Engine::TestWorld world;
  TruckRoadManager* manager = nullptr;
  std::vector<TruckControl*> trucks;
  std::vector<Engine::Transform*> ends;

  // withTrucks false builds the same trees (and followers) without the truck and road logic.
  Site(int count, bool withTrucks) {
    Engine::RegisterPlatformWaypoints(world.registry());
    Engine::RegisterPlatformRender(world.registry());
    RegisterWorldTrucks(world.registry());
    manager = Engine::GameObject::Create("TruckRoadManager")->AddComponent<TruckRoadManager>();
    std::vector<Engine::WaypointPath*> paths;
    for (int r = 0; r < kRoads; ++r) {
      // Road r runs along z at x = 50r and ends at z = 0, so road 3 lies at x = 150, well apart
      // from its neighbours.
      float x = 50.0f * static_cast<float>(r);
      paths.push_back(TruckTest::MakePath("Road" + std::to_string(r), {{x, 0, -1e6f}, {x, 0, 0}}));
      Engine::GameObject* end = Engine::GameObject::Create("End" + std::to_string(r));
      end->transform()->SetPosition({x, 0, 0});
      ends.push_back(end->transform());
    }
    for (int i = 0; i < count; ++i) {
      // Truck 25 gets road 5 and row 25 / 10 = 2, which places it at (250, 0, -16).
      int r = i % kRoads;
      if (withTrucks) {
        TruckControl* truck = TruckTest::MakeTruck("Truck", {});
        truck->State = ETruckMoveState::MoveForward;
        truck->MoveSpeed = 1.0f;
        truck->gps->SetPath(paths[r]);
        truck->gps->StartMove();
        // Spread along the road, 8 units apart: most of them queue.
        truck->gps->transform()->SetPosition({50.0f * r, 0, -8.0f * static_cast<float>(i / kRoads)});
        trucks.push_back(truck);
        // Trucks enter in order of i, so on each road the one nearest the end enters first.
        manager->EnterRoad("Road" + std::to_string(r), truck, ends[r]);
      } else {
        // The bare tree keeps a moving follower and three child nodes, so that stepping it costs
        // what a truck's tree costs without its logic. The trucks list stays empty in this mode.
        Engine::GameObject* root = Engine::GameObject::Create("Bare");
        auto* follower = root->AddComponent<Engine::PathFollower>();
        follower->speed = 1.0f;
        follower->SetPath(paths[r]);
        follower->StartMove();
        TruckTest::Child(TruckTest::Child(root, "车头"), "车头Model");
        TruckTest::Child(root, "车身", {0, 0, -4});
      }
    }
    world.Step(3);  // settle the queues
  }
};

void BM_TruckFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Site site(count, true);
  for (auto _ : state) site.world.Step(1, 1.0 / 60.0);
  // The rate is count times iterations over the measured time, then inverted into time per truck
  // per frame: 1,000 trucks in a 2 ms frame give 2 us.
  state.counters["per_truck"] =
      benchmark::Counter(static_cast<double>(count),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TruckFrame)->Arg(10)->Arg(100)->Arg(1000);

// The same step and counter on bare trees; the difference from BM_TruckFrame is the price of the
// truck and road logic.
void BM_TruckFrameReference(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Site site(count, false);
  for (auto _ : state) site.world.Step(1, 1.0 / 60.0);
  state.counters["per_truck"] =
      benchmark::Counter(static_cast<double>(count),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TruckFrameReference)->Arg(10)->Arg(100)->Arg(1000);

// The argument is trucks per road here, not in total: 1000 builds 10,000 trucks. The pass is
// called directly, without stepping the world.
void BM_RoadPass(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Site site(count * kRoads, true);
  // Truck 0 entered Road0 in the constructor, so the lookup finds it for a count of at least 1.
  TruckRoad* road = site.manager->roads.at("Road0").Get();
  uint64_t before = BenchAlloc::Count();
  for (auto _ : state) road->QueuePass();
  uint64_t allocations = BenchAlloc::Count() - before;
  state.counters["allocs_per_pass"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["per_truck"] =
      benchmark::Counter(static_cast<double>(count),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoadPass)->Arg(10)->Arg(100)->Arg(1000);

void BM_EnterRoad(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Site site(count, true);
  Engine::Transform* end = site.ends[0];
  for (auto _ : state) {
    for (TruckControl* truck : site.trucks) site.manager->EnterRoad("Filling", truck, end);
    // Emptying the list makes each iteration fill the road from zero again. The clearing is inside
    // the timed loop.
    site.manager->roads.at("Filling")->trucks.clear();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["per_enter"] =
      benchmark::Counter(static_cast<double>(count),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EnterRoad)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();

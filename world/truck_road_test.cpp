/*
 * Checks how roads order their trucks and set queueSpeed, with distances chosen so that the
 * factors can be worked out by hand. Trucks enter through the manager, which creates the road and
 * sorts; a queue pass then runs, either directly or through a world step. Most trucks never start
 * their follower, so their gaps stay as placed. Other cases cover refused entries and trucks or
 * ends destroyed while a road still refers to them.
 */
#include "world/truck_road.h"

#include <gtest/gtest.h>

#include "platform/engine/test_world.h"
#include "platform/physics/register_physics.h"
#include "platform/render/renderer.h"
#include "platform/waypoints/register_waypoints.h"
#include "world/register_world_trucks.h"
#include "world/truck_road_manager.h"
#include "world/truck_test_util.h"

namespace GameLogic {
namespace {

using Engine::Vector3;
using TruckTest::MakeTruck;

class TruckRoadTest : public ::testing::Test {
 protected:
  TruckRoadTest() {
    Engine::RegisterPlatformWaypoints(world.registry());
    Engine::RegisterPlatformRender(world.registry());
    RegisterWorldTrucks(world.registry());
    // QueuePass takes its settings from the manager instance and returns early without one.
    manager = Engine::GameObject::Create("TruckRoadManager")->AddComponent<TruckRoadManager>();
    end = Engine::GameObject::Create("End")->transform();
  }

  // A truck whose follower (on its root) stands `distance` behind the end along -z.
  TruckControl* TruckAt(float distance) { return MakeTruck("Truck", {0.0f, 0.0f, -distance}); }

  std::vector<float> Factors(const TruckRoad& road) {
    std::vector<float> out;
    // -1 marks an empty entry; the queue pass does not write negative factors.
    for (const auto& t : road.trucks) out.push_back(t ? t->queueSpeed : -1.0f);
    return out;
  }

  Engine::TestWorld world;
  TruckRoadManager* manager = nullptr;
  Engine::Transform* end = nullptr;
};

TEST_F(TruckRoadTest, QueueSlowdownSpreadsBackOneTruckPerPass) {
  TruckRoad* road = nullptr;
  // Entered out of order, so the order checked below can only come from the sort in AddTruck.
  for (float d : {15.0f, 0.0f, 10.0f, 5.0f}) road = manager->EnterRoad("Road", TruckAt(d), end);
  ASSERT_NE(road, nullptr);
  ASSERT_EQ(road->trucks.size(), 4u);
  EXPECT_FLOAT_EQ(road->trucks[0]->transform()->position().z, 0.0f);  // head first
  EXPECT_FLOAT_EQ(road->trucks[3]->transform()->position().z, -15.0f);

  struct Pass {
    std::vector<float> factors;
  };
  // All gaps are 5. In pass one each follower still sees 1 ahead and gets 1 * 0.3. In pass two the
  // last two trucks see 0.3, and 0.3 * 0.3 = 0.09 is raised to the floor of 0.2, while the second
  // truck still sees the leader's 1. Pass three changes nothing.
  const Pass passes[] = {
      {{1.0f, 0.3f, 0.3f, 0.3f}},
      {{1.0f, 0.3f, 0.2f, 0.2f}},
      {{1.0f, 0.3f, 0.2f, 0.2f}},
  };
  for (const Pass& pass : passes) {
    world.Step();
    std::vector<float> factors = Factors(*road);
    ASSERT_EQ(factors.size(), pass.factors.size());
    for (size_t i = 0; i < factors.size(); ++i) EXPECT_FLOAT_EQ(factors[i], pass.factors[i]) << i;
  }
}

TEST_F(TruckRoadTest, GapOfExactlyQueueDistanceCountsAsQueued) {
  struct Case {
    float gap;
    float factor;
  };
  // The -3 case puts the truck 3 units past the end. Distance has no sign, so it still sorts
  // second, with a gap of 3.
  const Case cases[] = {{20.0f, 0.3f}, {20.01f, 1.0f}, {0.0f, 0.3f}, {-3.0f, 0.3f}};
  int n = 0;
  for (const Case& c : cases) {
    // A new road per case keeps the trucks of earlier cases out of the queue.
    std::string name = "Road" + std::to_string(n++);
    manager->EnterRoad(name, TruckAt(0.0f), end);
    TruckRoad* road = manager->EnterRoad(name, TruckAt(c.gap), end);
    road->QueuePass();
    EXPECT_FLOAT_EQ(road->trucks.back()->queueSpeed, c.factor) << "gap " << c.gap;
    EXPECT_FLOAT_EQ(road->trucks.front()->queueSpeed, 1.0f);
  }
}

TEST_F(TruckRoadTest, ManagerSettingsAreReadAtEachPass) {
  manager->EnterRoad("Road", TruckAt(0.0f), end);
  TruckRoad* road = manager->EnterRoad("Road", TruckAt(30.0f), end);
  road->QueuePass();
  EXPECT_FLOAT_EQ(road->trucks[1]->queueSpeed, 1.0f);
  // The gap of 30 lies beyond the default 20 but within 40, so the second pass gives 1 * 0.5.
  manager->queueDistance = 40.0f;
  manager->queueSpeed = 0.5f;
  road->QueuePass();
  EXPECT_FLOAT_EQ(road->trucks[1]->queueSpeed, 0.5f);
}

TEST_F(TruckRoadTest, TruckPaceReachesTheFollowerTimesItsOwnTimeScale) {
  // The path runs from the second truck's place to the road's end, so its gap to the leader stays
  // within the queue distance.
  auto* path = TruckTest::MakePath("Path", {{0, 0, -5}, {0, 0, 0}});
  TruckControl* head = TruckAt(0.0f);
  TruckControl* behind = TruckAt(5.0f);
  behind->timeScale = 2.0f;
  behind->gps->SetPath(path);
  behind->gps->StartMove();
  manager->EnterRoad("Road", head, end);
  manager->EnterRoad("Road", behind, end);
  // In frame one the truck still uses a queueSpeed of 1 and the road then sets 0.3; in frame two
  // the truck passes on 2 * 0.3 = 0.6.
  world.Step(2);  // the road passes after the trucks' own step in each frame
  EXPECT_FLOAT_EQ(behind->queueSpeed, 0.3f);
  EXPECT_FLOAT_EQ(behind->gps->tween()->timeScale, 0.6f);
}

TEST_F(TruckRoadTest, EnteringTwiceListsTwiceAndOneExitRemovesOne) {
  TruckControl* truck = TruckAt(3.0f);
  Engine::Transform* otherEnd = Engine::GameObject::Create("OtherEnd")->transform();
  TruckRoad* road = manager->EnterRoad("Road", truck, end);
  EXPECT_EQ(manager->EnterRoad("Road", truck, otherEnd), road);
  EXPECT_EQ(road->trucks.size(), 2u);
  EXPECT_EQ(road->end.Get(), end);  // the first end stays
  EXPECT_EQ(road->name(), "Road");
  EXPECT_EQ(road->transform()->parent(), manager->transform());
  EXPECT_EQ(road->transform()->localPosition(), Vector3::zero);

  // Set by hand to stand for a truck that was being held back; leaving must restore full pace.
  truck->queueSpeed = 0.3f;
  manager->ExitRoad("Road", truck);
  EXPECT_EQ(road->trucks.size(), 1u);
  EXPECT_FLOAT_EQ(truck->queueSpeed, 1.0f);
  manager->ExitRoad("Unknown", truck);
  EXPECT_EQ(road->trucks.size(), 1u);
  // Neither the second entry nor the exit from an unknown road adds a map entry.
  EXPECT_EQ(manager->roads.size(), 1u);

  // Never entered, yet its factor is still reset, while the list keeps its one truck.
  TruckControl* stranger = TruckAt(1.0f);
  stranger->queueSpeed = 0.2f;
  road->RemoveTruck(stranger);
  EXPECT_FLOAT_EQ(stranger->queueSpeed, 1.0f);
  EXPECT_EQ(road->trucks.size(), 1u);
}

TEST_F(TruckRoadTest, AbsentTrucksAndEndsAreRefused) {
  EXPECT_EQ(manager->EnterRoad("Road", nullptr, end), nullptr);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "no truck for road \"Road\""));
  EXPECT_EQ(manager->EnterRoad("Road", TruckAt(1.0f), nullptr), nullptr);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "road \"Road\" has no end"));
  // Both refusals came before a road was made, so the name is still free for the valid entry
  // below.
  EXPECT_TRUE(manager->roads.empty());

  TruckRoad* road = manager->EnterRoad("Road", TruckAt(1.0f), end);
  Engine::Destroy(end->gameObject());
  world.Step();
  // The road already exists, so its own dead end decides, and the entry is refused before the
  // truck is added.
  EXPECT_EQ(manager->EnterRoad("Road", TruckAt(2.0f), end), nullptr);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "the end of road \"Road\" no longer exists"));
  EXPECT_EQ(road->trucks.size(), 1u);
  world.Step();  // a road without an end holds nobody back
  EXPECT_FLOAT_EQ(road->trucks[0]->queueSpeed, 1.0f);
}

TEST_F(TruckRoadTest, TrucksDestroyedWithoutExitRoadDoNotAccumulate) {
  TruckRoad* road = nullptr;
  for (int i = 0; i < 200; ++i) {
    TruckControl* truck = TruckAt(static_cast<float>(i % 7));
    road = manager->EnterRoad("Road", truck, end);
    Engine::Destroy(truck->gameObject());
    // The truck outlives this frame's pass, so its dead entry is still listed when the next truck
    // enters and sorts; that frame's pass then removes it.
    world.Step();
  }
  // The last truck needs one more pass for the same reason.
  world.Step();
  EXPECT_TRUE(road->trucks.empty());
}

TEST_F(TruckRoadTest, DestroyedTrucksAreDroppedByTheQueuePass) {
  TruckControl* head = TruckAt(0.0f);
  TruckControl* gone = TruckAt(5.0f);
  TruckControl* last = TruckAt(12.0f);
  TruckRoad* road = nullptr;
  // Entering back to front again leaves the order to the sort.
  for (TruckControl* t : {last, gone, head}) road = manager->EnterRoad("Road", t, end);
  Engine::Destroy(gone->gameObject());
  world.Step();  // destroyed at the end of this frame
  world.Step();
  // The pass drops the destroyed entry; the truck behind the gap compares with the live truck ahead.
  ASSERT_EQ(road->trucks.size(), 2u);
  EXPECT_EQ(road->trucks[0].Get(), head);
  EXPECT_EQ(road->trucks[1].Get(), last);
  // 0.3 shows that the leader was read: with the middle truck still listed at 0.3, the result
  // would be the floor of 0.2.
  EXPECT_FLOAT_EQ(last->queueSpeed, 0.3f);
  road->RemoveTruck(head);
  EXPECT_EQ(road->trucks[0].Get(), last);
  // With the leader removed, the remaining truck heads the queue and the pass restores its factor
  // to 1.
  world.Step();
  EXPECT_FLOAT_EQ(last->queueSpeed, 1.0f);
}

TEST_F(TruckRoadTest, SortUsesTheRootsNotTheFollowersAndOnlyWhenAsked) {
  TruckControl* a = TruckAt(10.0f);
  TruckControl* b = TruckAt(20.0f);
  manager->EnterRoad("Road", b, end);
  TruckRoad* road = manager->EnterRoad("Road", a, end);
  EXPECT_EQ(road->trucks[0].Get(), a);
  b->transform()->SetPosition({0, 0, -1});  // overtakes: keeps its place until the next sort
  // The step runs a queue pass, which sets factors but does not reorder the list.
  world.Step();
  EXPECT_EQ(road->trucks[0].Get(), a);
  road->Sort();
  // Now 1 unit from the end against 10, the overtaking truck comes first.
  EXPECT_EQ(road->trucks[0].Get(), b);
}

}  // namespace
}  // namespace GameLogic

/*
 * Tests spot reservations directly on a PlaceholderManager, then the speeds of CircleManager, then
 * the SceneManagers component that publishes both managers. The fixture supplies two live objects,
 * A and B, to compete for the same spot. Refusals are checked twice over, by the logged error and
 * by the state left behind, and destroyed holders get cases of their own.
 */
#include "world/placeholder_manager.h"

#include <gtest/gtest.h>

#include "platform/engine/test_world.h"
#include "platform/engine/world.h"
#include "world/circle_manager.h"
#include "world/scene_managers.h"

namespace {

using GameLogic::CircleManager;
using GameLogic::PlaceholderManager;

class PlaceholderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a = Engine::GameObject::Create("A");
    b = Engine::GameObject::Create("B");
  }
  // Declared before the manager, so the world is built first and torn down last; SetUp needs it in
  // place to create the objects.
  Engine::TestWorld world;
  PlaceholderManager manager;
  Engine::GameObject* a = nullptr;
  Engine::GameObject* b = nullptr;
};

TEST_F(PlaceholderTest, KeysAreJoinedWithoutSeparator) {
  EXPECT_EQ(PlaceholderManager::SpotKey("Gas", 2, "Pump_0"), "Gas2Pump_0");
  EXPECT_EQ(PlaceholderManager::AreaKey("Gas", 2), "Gas2");
  // Two triples address the same spot while their areas differ.
  manager.Place("A", 1, "23", a);
  // Both triples join to "A123", so the holder is found through either. The area keys are "A1" and
  // "A12", and only the area used for placing counts the object.
  EXPECT_EQ(manager.Get("A", 12, "3").Get(), a);
  EXPECT_EQ(manager.GetAreaPlaceCount("A", 1), 1);
  EXPECT_EQ(manager.GetAreaPlaceCount("A", 12), 0);
}

TEST_F(PlaceholderTest, PlacingOnALiveHolderIsRefused) {
  manager.Place("Gas", 2, "Pump_0", a);
  manager.Place("Gas", 2, "Pump_0", b);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "key:Gas2Pump_0 已被占位"));
  // The refused call must leave both maps as they were: A still holds the spot and the area count
  // stays at 1.
  EXPECT_EQ(manager.Get("Gas", 2, "Pump_0").Get(), a);
  EXPECT_EQ(manager.GetAreaPlaceCount("Gas", 2), 1);
}

TEST_F(PlaceholderTest, DestroyedHolderIsTakenOverAndStaysCounted) {
  manager.Place("Gas", 2, "Pump_0", a);
  Engine::DestroyImmediate(a);
  // A stale handle tests false yet still reports IsSet, which tells a destroyed holder from a spot
  // that has no entry.
  EXPECT_FALSE(manager.Get("Gas", 2, "Pump_0"));
  EXPECT_TRUE(manager.Get("Gas", 2, "Pump_0").IsSet());  // the stale handle
  manager.Place("Gas", 2, "Pump_0", b);
  EXPECT_EQ(manager.Get("Gas", 2, "Pump_0").Get(), b);
  // One entry is the stale handle of A and the other is B, since taking over a spot doesn't prune
  // the area list.
  EXPECT_EQ(manager.GetAreaPlaceCount("Gas", 2), 2);
  EXPECT_EQ(world.log().Count(Engine::LogType::Error), 0u);
}

TEST_F(PlaceholderTest, RemoveTable) {
  struct Case {
    const char* name;
    bool placeFirst;
    bool removeOther;
    const char* logged;  // nullptr: released without a line
    int countAfter;
  };
  const Case cases[] = {
      {"holder", true, false, nullptr, 0},
      {"not held", false, false, "从占位管理器中移除失败,key:Gas2Pump_0,GameObject:A", 0},
      {"other object", true, true, "从占位管理器中移除的不是同一个物体,key:Gas2Pump_0,GameObject:B", 1},
  };
  for (const Case& c : cases) {
    // A fresh manager and a cleared log for each row keep one row's reservation or error from
    // satisfying the next row's checks.
    PlaceholderManager m;
    world.log().Clear();
    if (c.placeFirst) m.Place("Gas", 2, "Pump_0", a);
    m.Remove("Gas", 2, "Pump_0", c.removeOther ? b : a);
    if (c.logged) {
      EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, c.logged)) << c.name;
    } else {
      EXPECT_EQ(world.log().Count(Engine::LogType::Error), 0u) << c.name;
      EXPECT_FALSE(m.Get("Gas", 2, "Pump_0")) << c.name;
    }
    // The refused release keeps its count of 1. The "not held" row reads 0 because nothing was
    // ever placed in that area.
    EXPECT_EQ(m.GetAreaPlaceCount("Gas", 2), c.countAfter) << c.name;
  }
}

TEST_F(PlaceholderTest, AbsentObjectsAreRefused) {
  manager.Place("Gas", 2, "Pump_0", nullptr);
  manager.Remove("Gas", 2, "Pump_0", nullptr);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "不能添加空物体"));
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "不能移除空物体"));
  // The null check comes before any key is used, so neither call may leave an empty entry behind.
  EXPECT_TRUE(manager._objectDict.empty());
  EXPECT_TRUE(manager._areaDict.empty());
}

TEST_F(PlaceholderTest, RemovingAStaleHolderThroughAnotherObjectIsRefused) {
  manager.Place("Gas", 2, "Pump_0", a);
  Engine::DestroyImmediate(a);
  // B is alive and the spot has an entry, so the call gets past the first two checks and is
  // refused on the handle comparison with A.
  manager.Remove("Gas", 2, "Pump_0", b);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "不是同一个物体"));
}

TEST(CircleManagerTest, SpeedPerTypeWithGlobalFactor) {
  Engine::TestWorld world;
  CircleManager manager;
  manager.ActorCircleSpeed = 1.5f;
  manager.TruckCircleSpeed = 0.5f;
  manager.GlobalSpeed = 2.0f;
  // Each result is the speed of the type times the global factor: 1.5 * 2 = 3 for Actor and 0.5 *
  // 2 = 1 for Truck. The unknown type 5 logs an error and still returns 1.
  EXPECT_FLOAT_EQ(manager.GetCircleSpeed(GameLogic::ECircleType::Actor), 3.0f);
  EXPECT_FLOAT_EQ(manager.GetCircleSpeed(GameLogic::ECircleType::Truck), 1.0f);
  EXPECT_FLOAT_EQ(manager.GetCircleSpeed(static_cast<GameLogic::ECircleType>(5)), 1.0f);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "位置转圈类型:5"));
}

TEST(SceneManagersTest, PublishesBothManagersWhileTheComponentLives) {
  Engine::TestWorld world;
  EXPECT_EQ(PlaceholderManager::GetInstance(), nullptr);
  auto* go = Engine::GameObject::Create("Managers");
  auto* component = go->AddComponent<GameLogic::SceneManagers>();
  ASSERT_EQ(component->Managers.size(), 2u);
  ASSERT_NE(PlaceholderManager::GetInstance(), nullptr);
  ASSERT_NE(CircleManager::GetInstance(), nullptr);
  // Fixes the order of the list, with the placeholder manager first. The cast gives both sides the
  // same base pointer type for the comparison.
  EXPECT_EQ(static_cast<GameLogic::IManager*>(PlaceholderManager::GetInstance()),
            component->Managers[0].get());
  Engine::Destroy(go);
  world.Step();
  EXPECT_EQ(PlaceholderManager::GetInstance(), nullptr);
  EXPECT_EQ(CircleManager::GetInstance(), nullptr);
}

TEST(SceneManagersTest, ASecondComponentKeepsTheCurrentManagersAndWithdrawsOnlyItsOwn) {
  Engine::TestWorld world;
  auto* scene = Engine::GameObject::Create("Managers");
  scene->AddComponent<GameLogic::SceneManagers>();
  PlaceholderManager* current = PlaceholderManager::GetInstance();
  CircleManager* circles = CircleManager::GetInstance();
  auto* truck = Engine::GameObject::Create("Truck");
  // This reservation serves as a marker: finding it after the second component is added shows that
  // the manager kept its data.
  current->Place("Gas", 1, "Pump_0", truck);

  // As `new GameLogic.SceneManagers()` from a script does.
  auto* second = Engine::GameObject::Create("SceneManagers");
  auto* extra = second->AddComponent<GameLogic::SceneManagers>();
  // An empty list means the second component published nothing, so destroying it has nothing to
  // withdraw.
  EXPECT_TRUE(extra->Managers.empty());
  EXPECT_EQ(PlaceholderManager::GetInstance(), current);
  EXPECT_EQ(PlaceholderManager::GetInstance()->Get("Gas", 1, "Pump_0").Get(), truck);
  Engine::Destroy(second);
  world.Step();
  EXPECT_EQ(PlaceholderManager::GetInstance(), current);
  EXPECT_EQ(CircleManager::GetInstance(), circles);

  // With the scene's component gone first, a later one publishes fresh managers and withdraws them.
  Engine::Destroy(scene);
  world.Step();
  auto* third = Engine::GameObject::Create("SceneManagers");
  ASSERT_EQ(third->AddComponent<GameLogic::SceneManagers>()->Managers.size(), 2u);
  EXPECT_NE(PlaceholderManager::GetInstance(), nullptr);
  Engine::Destroy(third);
  world.Step();
  EXPECT_EQ(PlaceholderManager::GetInstance(), nullptr);
}

}  // namespace

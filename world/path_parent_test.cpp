/*
 * Checks the path index against one small tree of named paths, comparing results by path name.
 * Tree builds the objects, Wake adds the PathParent and indexes it under the wanted type, and the
 * tests then query keys, counts and lists. The last test covers the neighbouring
 * TruckDispatchManager, whose routes refer to PathParent objects by scene path.
 */
#include "world/path_parent.h"

#include <gtest/gtest.h>

#include "platform/engine/errors.h"
#include "platform/engine/test_world.h"
#include "platform/waypoints/register_waypoints.h"
#include "world/register_world_trucks.h"
#include "world/truck_dispatch_manager.h"
#include "world/truck_test_util.h"

namespace GameLogic {
namespace {

using TruckTest::Child;
using TruckTest::MakePath;

class PathParentTest : public ::testing::Test {
 protected:
  PathParentTest() {
    Engine::RegisterPlatformWaypoints(world.registry());
    RegisterWorldTrucks(world.registry());
  }

  // Builds the tree first and adds the PathParent last, as a loaded scene wakes it.
  PathParent* Wake(Engine::GameObject* root, PathParent::Type type) {
    auto* parent = root->AddComponent<PathParent>();
    parent->type = type;
    parent->Awake();  // index again with the type set
    return parent;
  }

  // Three children: 0 holds two paths, 1 one path, 2 is an Enter set with two grandchildren.
  Engine::GameObject* Tree() {
    // The lists expected in the tests follow from this shape: child 0 is A with A1 and A2, child 1
    // is B with B1, and child 2 is C, whose own children C0 and C1 hold one visible path each.
    Engine::GameObject* root = Engine::GameObject::Create("Paths");
    Engine::GameObject* a = Child(root, "A");
    MakePath("A1", {{0, 0, 0}}, a->transform());
    MakePath("A2", {{0, 0, 0}}, a->transform());
    Engine::GameObject* b = Child(root, "B");
    MakePath("B1", {{0, 0, 0}}, b->transform());
    Engine::GameObject* c = Child(root, "C");
    Engine::GameObject* c0 = Child(c, "C0");
    MakePath("C0a", {{0, 0, 0}}, c0->transform());
    Engine::GameObject* c1 = Child(c, "C1");
    MakePath("C1a", {{0, 0, 0}}, c1->transform());
    // This path sits under an inactive object, so it must appear neither in the None list nor in
    // the list of C1.
    Engine::GameObject* hidden = Child(c1, "Hidden");
    MakePath("Hidden", {{0, 0, 0}}, hidden->transform());
    hidden->SetActive(false);
    // Makes C the one child whose grandchildren get inner keys of their own; A and B keep
    // everything under inner key 0.
    c->AddComponent<PathParent>()->type = PathParent::Type::Enter;
    return root;
  }

  // A null list and an empty one both give no names, which is why the test of an unknown type
  // compares the pointer itself.
  static std::vector<std::string> Names(const PathParent::PathList* list) {
    std::vector<std::string> out;
    if (list)
      for (const auto& p : *list) out.push_back(p->name());
    return out;
  }

  Engine::TestWorld world;
};

TEST_F(PathParentTest, LookupsFollowTheType) {
  struct Case {
    PathParent::Type type;
    int from, to;
    std::vector<std::string> paths;
  };
  // Ids that a type doesn't use are given values with no matching key, such as from 5 for Enter,
  // so a lookup that used them would raise. MoveNext from 2 to 1 goes through C to C1, while from
  // 1 to 0 reaches B's single list.
  const Case cases[] = {
      {PathParent::Type::None, 7, 9, {"A1", "A2", "B1", "C0a", "C1a"}},  // ids ignored, active only
      {PathParent::Type::Enter, 5, 1, {"B1"}},
      {PathParent::Type::Leave, 0, 5, {"A1", "A2"}},
      {PathParent::Type::MoveNext, 2, 1, {"C1a"}},
      {PathParent::Type::MoveNext, 1, 0, {"B1"}},
  };
  for (const Case& c : cases) {
    PathParent* parent = Wake(Tree(), c.type);
    EXPECT_EQ(Names(parent->GetPath(c.from, c.to)), c.paths) << PathParent::TypeName(c.type);
  }
  // The value 9 matches no enumerator: the index is still built per child, but GetPath answers
  // null instead of raising.
  PathParent* odd = Wake(Tree(), static_cast<PathParent::Type>(9));
  EXPECT_EQ(odd->GetPath(0, 0), nullptr);
}

TEST_F(PathParentTest, MissingKeysAreLoggedAndRaised) {
  PathParent* parent = Wake(Tree(), PathParent::Type::MoveNext);
  parent->SetName("Dock");
  // Outer key 2 exists with inner keys 0 and 1, so this lookup fails at the inner step.
  EXPECT_THROW(parent->GetPath(2, 5), Engine::ArgumentError);
  EXPECT_TRUE(
      world.log().Contains(Engine::LogType::Error, "获取路径出错,Parent:Dock,type:MoveNext,from:2,to:5"));
  // The outer keys end at 2, so this one fails at the outer step. The message has the same form in
  // both cases.
  EXPECT_THROW(parent->GetPath(3, 0), Engine::ArgumentError);
  EXPECT_TRUE(
      world.log().Contains(Engine::LogType::Error, "获取路径出错,Parent:Dock,type:MoveNext,from:3,to:0"));
}

TEST_F(PathParentTest, KeysAndDestinationCounts) {
  struct Case {
    PathParent::Type type;
    std::vector<int> keys;
    int count;
  };
  // Leave gives 1 because only the inner keys under child 0 are counted, and A has just key 0.
  // Enter gives 3, one for each child of the root.
  const Case cases[] = {
      {PathParent::Type::None, {0}, 1},
      {PathParent::Type::Enter, {0, 1, 2}, 3},
      {PathParent::Type::Leave, {0, 1, 2}, 1},
  };
  for (const Case& c : cases) {
    PathParent* parent = Wake(Tree(), c.type);
    EXPECT_EQ(parent->Keys(), c.keys);
    EXPECT_EQ(parent->ToIdsCount(), c.count);
  }
  PathParent* next = Wake(Tree(), PathParent::Type::MoveNext);
  EXPECT_EQ(next->ToIdsCount(), 0);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "错误的类型:MoveNext"));
  // With no children there is no outer key 0, and the count is 0 instead of an error.
  PathParent* empty = Wake(Engine::GameObject::Create("Empty"), PathParent::Type::Leave);
  EXPECT_EQ(empty->ToIdsCount(), 0);
}

// The outer key is created before the grandchildren are visited, so key 0 is listed although its
// inner map stays empty. The lookup therefore raises on the inner key.
TEST_F(PathParentTest, AnEnterChildWithoutChildrenLeavesItsInnerMapEmpty) {
  Engine::GameObject* root = Engine::GameObject::Create("Paths");
  Child(root, "Lone")->AddComponent<PathParent>()->type = PathParent::Type::Enter;
  PathParent* parent = Wake(root, PathParent::Type::MoveNext);
  EXPECT_EQ(parent->Keys(), std::vector<int>{0});
  EXPECT_THROW(parent->GetPath(0, 0), Engine::ArgumentError);
}

// The new path goes under B after indexing, and the lookup still returns the stored list with B1
// alone.
TEST_F(PathParentTest, PathsAddedLaterAreNotIndexed) {
  Engine::GameObject* root = Tree();
  PathParent* parent = Wake(root, PathParent::Type::Leave);
  MakePath("Late", {{0, 0, 0}}, root->transform()->GetChild(1));
  EXPECT_EQ(Names(parent->GetPath(1, 0)), std::vector<std::string>{"B1"});
}

TEST_F(PathParentTest, DispatchRoutesResolveScenePathsAndInstanceLooksUpByType) {
  EXPECT_EQ(TruckDispatchManager::Instance(), nullptr);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Log,
                                   "Cannot find singleton instance of TruckDispatchManager in scene"));
  // The root is named "Paths" and C carries a PathParent as well, so the first two references
  // below can be resolved.
  Engine::GameObject* root = Tree();
  Wake(root, PathParent::Type::Leave);

  auto* manager = Engine::GameObject::Create("Dispatch")->AddComponent<TruckDispatchManager>();
  manager->SetConfigsJson(nlohmann::json::parse(R"([
      {"from": "Gate", "to": "Dock", "list": [{"ref": "Paths"}, {"ref": "Paths/C"}, {"ref": "Nowhere"}]},
      {"from": "Dock", "to": "Gate"}])"));
  ASSERT_EQ(manager->configs.size(), 2u);
  EXPECT_EQ(manager->configs[0].from, "Gate");
  // Three references go in and two remain: the unresolved "Nowhere" is logged and left out. The
  // second route has no list member and ends up with an empty list.
  ASSERT_EQ(manager->configs[0].list.size(), 2u);
  EXPECT_EQ(manager->configs[0].list[1]->name(), "C");
  EXPECT_TRUE(manager->configs[1].list.empty());
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "no PathParent at \"Nowhere\""));
  EXPECT_EQ(manager->ConfigsJson()[0]["list"][1]["ref"], "Paths/C");

  EXPECT_EQ(TruckDispatchManager::Instance(), manager);
  Destroy(manager->gameObject());
  // The destroyed object is expected to be gone only after the world has stepped.
  world.Step();
  EXPECT_EQ(TruckDispatchManager::Instance(), nullptr);
}

}  // namespace
}  // namespace GameLogic

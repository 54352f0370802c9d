/*
 * Drives the truck, route and marker bindings from scripts and checks the results against C++
 * objects, the returned values and the world's log. Objects are built in C++, and scripts then
 * reach them through GetInstance or the upgrade tag registry. Variables such as m, pp and u carry
 * over from one Eval to the next within a test, so the snippets must run in order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/core_vector_bindings.h"
#include "platform/engine/errors.h"
#include "platform/engine/test_world.h"
#include "platform/script/script_engine.h"
#include "platform/script/script_registry.h"
#include "platform/script/script_test_support.h"
#include "platform/waypoints/register_waypoints.h"
#include "world/path_parent.h"
#include "world/register_world_trucks.h"
#include "world/truck_road_manager.h"
#include "world/truck_test_util.h"
#include "world/unlock_model.h"
#include "world/upgrade_area_tag.h"
#include "world/world_bindings_test_support.h"

namespace GameLogic {
namespace {

class WorldTrucksBindingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::RegisterPlatformWaypoints(world.registry());
    RegisterWorldTrucks(world.registry());
    // The tag registry is static and outlives a test's world; clearing it here and in TearDown
    // keeps one test's entries out of the next.
    UpgradeAreaTag::Clear();
    // The few engine classes these bindings build on, in a registry of this test's own.
    registry.Record<Engine::Vector3>("Engine.Vector3")
        .Field("x", &Engine::Vector3::x)
        .Field("y", &Engine::Vector3::y)
        .Field("z", &Engine::Vector3::z)
        .Constructor<float, float, float>();
    registry.Record<Engine::Vector2>("Engine.Vector2")
        .Field("x", &Engine::Vector2::x)
        .Field("y", &Engine::Vector2::y)
        .Constructor<float, float>();
    RegisterEngineBasicsForTests(registry);
    registry.Class<Engine::Transform>("Engine.Transform").Base<Engine::Component>();
    RegisterCoreVectorBindings(registry);
    RegisterWorldTrucksBindings(registry);
    // Made after all the registrations above, so that the engine starts from a complete registry.
    // The clock is read through this on each call, so time follows the test world.
    engine = Engine::MakeTestScriptEngine(registry, [this] { return world.clock().Now(); });
  }
  // The engine ends first, while the world its clock callback reads is still there.
  void TearDown() override {
    engine.reset();
    UpgradeAreaTag::Clear();
  }
  template <class T>
  T Eval(const std::string& code) {
    return engine->Eval<T>(code, "test");
  }

  Engine::TestWorld world;
  Engine::ScriptRegistry registry;
  std::unique_ptr<Engine::ScriptEngine> engine;
};

TEST_F(WorldTrucksBindingsTest, ScriptsReachTheHelpersAndTheRoadManager) {
  // From 30 to 300 is 270 degrees forwards or 90 backwards; the expected -1 matches the shorter
  // way.
  EXPECT_EQ(Eval<int>("host.GameLogic.TruckControl.GetAngleDirection(30, 300)"), -1);
  // The height of 5 must not count: on the XZ plane the vector is (0, 1), which lies 90 degrees
  // from the X axis.
  EXPECT_NEAR(Eval<double>("host.Vector3Extension.AngleOnXZ(new host.Engine.Vector3(0, 5, 1))"), 90.0, 1e-4);
  EXPECT_NEAR(Eval<double>("host.Vector2Extension.SnapBy(new host.Engine.Vector2(2.5, 7), "
                           "new host.Engine.Vector2(1, 0)).x"),
              2.0, 1e-6);
  // The position is random, so only the height is checked, which must stay that of the centre.
  EXPECT_NEAR(
      Eval<double>("host.Vector3Extension.RandomPositionInSectorXZ(new host.Engine.Vector3(0, 3, 0), 2).y"),
      3.0, 1e-6);

  auto* manager = Engine::GameObject::Create("Manager")->AddComponent<TruckRoadManager>();
  // Leaving an unknown road with a null truck must be harmless: an error thrown there would stop
  // the snippet before its last expression.
  EXPECT_EQ(Eval<double>("var m = host.GameLogic.TruckRoadManager.GetInstance(); m.queueDistance = 12; "
                         "m.ExitRoad('unknown', null); m.queueDistance"),
            12.0);
  EXPECT_FLOAT_EQ(manager->queueDistance, 12.0f);
  EXPECT_EQ(Eval<int>("m.EnterRoad('Road', null, null) === null ? 1 : 0"), 1);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "no truck for road \"Road\""));
}

TEST_F(WorldTrucksBindingsTest, PathLookupFailuresReachTheScriptAsErrors) {
  Engine::GameObject* root = Engine::GameObject::Create("Paths");
  TruckTest::MakePath("Only", {{0, 0, 0}}, TruckTest::Child(root, "Set0")->transform());
  // Inactive while the components are added, so that they wake with type and category already set.
  root->SetActive(false);
  root->AddComponent<PathParent>()->type = PathParent::Type::Leave;
  root->AddComponent<UpgradeAreaTag>()->category = "paths";
  root->SetActive(true);

  EXPECT_EQ(Eval<std::string>("var keys = host.GameLogic.UpgradeAreaTag.GetKeys(); keys.join(',')"), "paths");
  // Set0 holds a single path, and asking for to id 7 still returns it, so for this type a large to
  // id is no error.
  EXPECT_EQ(Eval<std::string>("var pp = host.GameLogic.UpgradeAreaTag.GetValue('paths')"
                              ".GetComponent('GameLogic.PathParent'); pp.GetPath(0, 7)[0].name"),
            "Only");
  EXPECT_EQ(Eval<int>("pp.ToIdsCount"), 1);
  // The C++ exception arrives as a script error that can be caught, with its text in e.message.
  // The failure is also logged, with the ids that were asked for.
  EXPECT_EQ(Eval<std::string>(
                "var caught = ''; try { pp.GetPath(9, 0); } catch (e) { caught = e.message; } caught"),
            "The key 9 is not in the path index of \"Paths\"");
  EXPECT_TRUE(
      world.log().Contains(Engine::LogType::Error, "获取路径出错,Parent:Paths,type:Leave,from:9,to:0"));
  // An unknown tag gives null, unlike an unknown path id, which throws.
  EXPECT_EQ(Eval<int>("host.GameLogic.UpgradeAreaTag.GetValue('none') === null ? 1 : 0"), 1);
}

TEST_F(WorldTrucksBindingsTest, UnlockModelPropertiesLayOutThroughScripts) {
  Engine::GameObject* marker = Engine::GameObject::Create("Marker");
  // The corners and the shadow's parts are children with fixed names, created before the model is
  // added so that they exist whenever it looks them up.
  for (const char* corner : {"左下角", "右下角", "左上角", "右上角"}) TruckTest::Child(marker, corner);
  Engine::GameObject* shadow = TruckTest::Child(marker, "阴影");
  for (const char* name : {"中心", "上", "下", "左", "右"}) TruckTest::Child(shadow, name);
  marker->AddComponent<UnlockModel>();
  marker->SetActive(false);  // the tag registers when it wakes, with its category set
  marker->AddComponent<UpgradeAreaTag>()->category = "marker";
  marker->SetActive(true);
  EXPECT_EQ(Eval<double>("var u = host.GameLogic.UpgradeAreaTag.GetValue('marker')"
                         ".GetComponent('GameLogic.UnlockModel'); u['长'] = 4; u['长']"),
            4.0);
  // Half of the 4 set by the script. Reading 长 back proves only that the number was stored; the
  // moved corner proves that the setter laid the marker out.
  EXPECT_FLOAT_EQ(marker->transform()->Find("右上角")->localPosition().x, 2.0f);
}

}  // namespace
}  // namespace GameLogic

/*
 * Checks from inside scripts that the world-task bindings reach the mover, the managers, the task
 * fields and the object templates. The fixture adds a registry and a script engine to the headless
 * world of WorldTasksTest, registering the base classes first, then the bindings under test, then
 * creating the engine. Each test makes its objects in C++ or in script, runs snippets that share
 * their global variables, and compares the returned value or the state of the world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/errors.h"
#include "platform/engine/resources.h"
#include "platform/script/script_engine.h"
#include "platform/script/script_registry.h"
#include "platform/script/script_test_support.h"
#include "world/circle_manager.h"
#include "world/move_action.h"
#include "world/placeholder_manager.h"
#include "world/snapshot_base.h"
#include "world/world_bindings_test_support.h"
#include "world/world_tasks_fixture.h"

namespace {

class WorldTasksBindingsTest : public WorldTasksTest {
 protected:
  void SetUp() override {
    // The few engine and run classes these bindings build on, in a registry of this test's own.
    registry.Record<Engine::Vector3>("Engine.Vector3")
        .Field("x", &Engine::Vector3::x)
        .Field("y", &Engine::Vector3::y)
        .Field("z", &Engine::Vector3::z)
        .Constructor<float, float, float>();
    RegisterEngineBasicsForTests(registry);
    registry.Class<GameLogic::SnapshotBase>("GameLogic.SnapshotBase")
        .Method("Revert", [](GameLogic::SnapshotBase* s) { s->Revert(); });
    // Registered without members: the task classes need it as their base, and they bind their
    // steps themselves.
    registry.Class<GameLogic::BTActionBase>("GameLogic.BTActionBase");
    // Init and Remove are bound here once, and the manager classes get them by inheritance.
    registry.Class<GameLogic::IManager>("GameLogic.IManager")
        .Method("Init", &GameLogic::IManager::Init)
        .Method("Remove", &GameLogic::IManager::Remove);
    registry.Class<Engine::ObjectTemplate>("Engine.ObjectTemplate")
        .Property("name", [](Engine::ObjectTemplate* t) { return t->rootName(); })
        .StaticMethod("Make", [](std::string name) {
          // The template is built from JSON in memory, so no prefab file is needed: Make('Cone')
          // gives the path "Test/Cone" and the root name "Cone".
          return std::make_shared<Engine::ObjectTemplate>("Test/" + name, nlohmann::json{{"name", name}});
        });
    RegisterWorldTasksBindings(registry);
    engine = Engine::MakeTestScriptEngine(registry, [this] { return world.clock().Now(); });
  }
  // The engine goes while the world is still alive, since its time callback reads the world's
  // clock.
  void TearDown() override { engine.reset(); }
  template <class T>
  T Eval(const std::string& code) {
    return engine->Eval<T>(code, "test");
  }

  Engine::ScriptRegistry registry;
  std::unique_ptr<Engine::ScriptEngine> engine;
};

TEST_F(WorldTasksBindingsTest, ScriptsDriveTheMoverAndItsHandler) {
  auto* driver = Actor("Driver", Engine::Vector3(0, 0, 0));
  world.Step();
  EXPECT_EQ(Eval<double>("var m = host.Engine.GameObject.Find('Driver').GetComponent('GameLogic.NavMove');"
                         "m.ChangeSpeed(3); m.ChangeSpeedMul(2); m.Speed"),
            6.0);
  // The trailing 0 gives the snippet an integer result, which Eval<int> asks for.
  Eval<int>("var ended = 0; m.SetDestination(new host.Engine.Vector3(2, 0, 0), function () { ended++; }); 0");
  // 30 steps of 0.05 s make 1.5 s; at speed 6 that is up to 9 units, well over the 2 needed.
  world.Step(30, 0.05);
  // Exactly 1: the handler must fire once, not again on the steps after arrival.
  EXPECT_EQ(Eval<int>("ended"), 1);
  EXPECT_NEAR(driver->transform()->position().x, 2.0f, 0.1f);
  // Only that construction and Revert raise no error is checked; the 1 is there to be returned.
  EXPECT_EQ(Eval<int>("new host.GameLogic.NavMoveSnapshot(m).Revert(); 1"), 1);
}

TEST_F(WorldTasksBindingsTest, ScriptsReachTheManagersAndTaskFields) {
  Actor("Driver", Engine::Vector3(), false);
  EXPECT_EQ(Eval<int>("var p = host.GameLogic.PlaceholderManager.GetInstance();"
                      "var d = host.Engine.GameObject.Find('Driver');"
                      "p.Place('Gas', 2, 'Pump_0', d); p.GetAreaPlaceCount('Gas', 2)"),
            1);
  EXPECT_EQ(Eval<std::string>("p.Get('Gas', 2, 'Pump_0').name"), "Driver");
  EXPECT_EQ(Eval<int>("p.Get('Gas', 2, 'Pump_1') === null ? 1 : 0"), 1);
  EXPECT_DOUBLE_EQ(Eval<double>("var c = host.GameLogic.CircleManager.GetInstance(); c.GlobalSpeed = 2;"
                                "c.GetCircleSpeed(host.GameLogic.ECircleType.Actor)"),
                   2.0);
  EXPECT_DOUBLE_EQ(Eval<double>("var a = new host.GameLogic.MoveAction(); a.MoveSpeed = 7; a.MoveSpeed"),
                   7.0);
  // The script never set this name, so it reads the task's default.
  EXPECT_EQ(Eval<std::string>("a.MoveStartAnimName"), "Walk");
  EXPECT_EQ(Eval<int>("a.EPathFindingType = host.GameLogic.EPathFindingType.Navmesh; a.EPathFindingType"), 1);
}

TEST_F(WorldTasksBindingsTest, ScriptManagersAreManagersAndTheirComponentKeepsReservations) {
  Actor("Driver", Engine::Vector3(), false);
  // The fixture's managers are remembered here because the script below publishes its own and then
  // withdraws them, after which GetInstance gives null.
  auto* scene = GameLogic::PlaceholderManager::GetInstance();
  auto* circles = GameLogic::CircleManager::GetInstance();
  // The pointer is used again at the end, so a null has to stop the test here.
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(
      Eval<bool>("var G = host.GameLogic; var p = G.PlaceholderManager.GetInstance();"
                 "p.Place('Gas', 2, 'Pump_0', host.Engine.GameObject.Find('Driver'));"
                 "var sm = new G.SceneManagers();"
                 "G.PlaceholderManager.GetInstance() === p && p.Get('Gas', 2, 'Pump_0').name === 'Driver'"));
  // A manager a script constructs is an IManager: Init publishes it, Remove withdraws it.
  EXPECT_TRUE(
      Eval<bool>("var m = new G.PlaceholderManager(), c = new G.CircleManager();"
                 "m.Init(); c.Init();"
                 "m instanceof G.IManager && G.PlaceholderManager.GetInstance() === m &&"
                 "G.CircleManager.GetInstance() === c"));
  EXPECT_TRUE(
      Eval<bool>("m.Remove(); c.Remove();"
                 "G.PlaceholderManager.GetInstance() === null && G.CircleManager.GetInstance() === null"));
  // The fixture's managers again, for the teardown.
  scene->Init();
  if (circles != nullptr) circles->Init();
}

TEST_F(WorldTasksBindingsTest, ScriptsSetTheTemplateOfTheObjectCreatingTask) {
  EXPECT_TRUE(Eval<bool>("var t = new host.GameLogic.CreateSceneObjectAction(); t.ObjectTemplate === null"));
  // The strict comparison checks identity: the script must get back the same template, not an
  // equal copy.
  EXPECT_EQ(Eval<std::string>("var cone = host.Engine.ObjectTemplate.Make('Cone'); t.ObjectTemplate = cone;"
                              "(t.ObjectTemplate === cone) + ' ' + t.ObjectTemplate.name"),
            "true Cone");
}

}  // namespace

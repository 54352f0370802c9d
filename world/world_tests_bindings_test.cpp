/*
 * Runs short scripts against the development components in a test world and compares what the
 * script sees with the C++ objects. The fixture fills a script registry and builds an engine on
 * it; the tests then change state on one side and read it on the other. Script variables such as
 * made and t live on between Eval calls within a test, so later snippets depend on earlier ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/errors.h"
#include "platform/engine/test_world.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/script/script_engine.h"
#include "platform/script/script_registry.h"
#include "platform/script/script_test_support.h"
#include "platform/waypoints/register_waypoints.h"
#include "world/register_world_tests.h"
#include "world/register_world_trucks.h"
#include "world/test_components.h"
#include "world/world_bindings_test_support.h"

namespace GameLogic {
namespace {

class WorldTestsBindingsTest : public ::testing::Test {
 protected:
  // World component types go into the world's registry and script classes into the fixture's own.
  // The engine is made last, from a registry that is already filled.
  void SetUp() override {
    Engine::RegisterPlatformWaypoints(world.registry());
    Engine::RegisterPlatformRender(world.registry());
    RegisterWorldTrucks(world.registry());
    RegisterWorldTests(world.registry());
    RegisterEngineBasicsForTests(registry);
    registry.Class<Engine::TextMesh>("Engine.TextMesh")
        .Base<Engine::Component>()
        .Field("text", &Engine::TextMesh::text);
    RegisterWorldTestsBindings(registry);
    engine = Engine::MakeTestScriptEngine(registry, [this] { return world.clock().Now(); });
  }
  // The engine holds a callback that reads the world's clock, so it ends while the world still
  // exists.
  void TearDown() override { engine.reset(); }
  template <class T>
  T Eval(const std::string& code) {
    return engine->Eval<T>(code, "test");
  }

  Engine::TestWorld world;
  Engine::ScriptRegistry registry;
  std::unique_ptr<Engine::ScriptEngine> engine;
};

TEST_F(WorldTestsBindingsTest, ScriptsMakeModulesReadTheLastAndSetItsSwitches) {
  EXPECT_EQ(Eval<int>("host.GameLogic.TestModule.Instance === null ? 1 : 0"), 1);
  auto* scene = Engine::GameObject::Create("Scene")->AddComponent<TestModule>();
  scene->SkipForceGuide = true;
  EXPECT_EQ(Eval<int>("host.GameLogic.TestModule.Instance.SkipForceGuide ? 1 : 0"), 1);
  EXPECT_EQ(Eval<std::string>("var made = new host.GameLogic.TestModule(); "
                              "made.SkipAllGuide = true; made.TestCurrency = true; made.SpeedUp = true; "
                              "made.SkipUnlockGuide = true; host.GameLogic.TestModule.Instance.name"),
            "TestModule");
  TestModule* made = TestModule::Instance();
  ASSERT_NE(made, scene);
  EXPECT_TRUE(made->SkipAllGuide && made->TestCurrency && made->SpeedUp && made->SkipUnlockGuide);
  // SkipForceGuide was set on the scene's module only: the switches belong to each object, not to
  // the class.
  EXPECT_FALSE(made->SkipForceGuide);
  EXPECT_EQ(Eval<int>("host.GameLogic.TestModule.Instance === made ? 1 : 0"), 1);
  Engine::DestroyImmediate(made->gameObject());
  EXPECT_EQ(Eval<int>("host.GameLogic.TestModule.Instance === null ? 1 : 0"), 1)
      << "the destroyed module is not replaced by the earlier one";
  // Instance is bound with a getter alone, so assigning to it from a script raises an error.
  EXPECT_THROW(Eval<int>("host.GameLogic.TestModule.Instance = made; 0"), Engine::ScriptError);
}

TEST_F(WorldTestsBindingsTest, ScriptsSetAndReadTheRoadTestersText) {
  auto* mesh = Engine::GameObject::Create("Label")->AddComponent<Engine::TextMesh>();
  mesh->text = "3";
  EXPECT_EQ(
      Eval<std::string>("var t = new host.GameLogic.TruckRoadTest(); var before = t.render; "
                        "t.render = host.Engine.GameObject.Find('Label').GetComponent('Engine.TextMesh'); "
                        "(before === null) + ' ' + t.render.text"),
      "true 3");
  // The factory names the new object after the class, which is how C++ finds it here.
  auto* tester = Engine::GameObject::Find("TruckRoadTest")->GetComponent<TruckRoadTest>();
  ASSERT_NE(tester, nullptr);
  EXPECT_EQ(tester->render.Get(), mesh);
  // The tester does not keep the mesh alive; once the mesh is destroyed, the getter hands the
  // script null.
  Engine::DestroyImmediate(mesh->gameObject());
  EXPECT_EQ(Eval<int>("t.render === null ? 1 : 0"), 1);
  Engine::GameObject::Create("M")->AddComponent<TestModule>();
  // The setter takes a TextMesh, so a component of another class is refused with an error.
  EXPECT_THROW(Eval<int>("t.render = host.GameLogic.TestModule.Instance; 0"), Engine::ScriptError);
}

}  // namespace
}  // namespace GameLogic

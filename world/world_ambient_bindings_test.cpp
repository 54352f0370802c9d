/*
 * Runs script snippets against the registered ambient classes and checks the effect on the C++
 * side, and the reverse. A second group, built directly on AmbientTest without a script engine,
 * loads scenes from JSON text and checks which field values arrive, both for good input and for
 * bad.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/core_bindings.h"
#include "platform/engine/scene_manager.h"
#include "platform/script/engine_bindings.h"
#include "platform/script/interface_bindings.h"
#include "platform/script/script_engine.h"
#include "platform/script/script_registry.h"
#include "platform/script/script_test_support.h"
#include "world/ambient_fixture.h"
#include "world/anim_trigger.h"
#include "world/audio_listener_point.h"
#include "world/day_night_manager.h"
#include "world/gas_temp_anim.h"
#include "world/trigger_component.h"

namespace {

// Adds a registry and a script engine to the ambient world. The registry is declared first, so it
// is destroyed after the engine that was made from it.
class WorldAmbientBindingsTest : public AmbientTest {
 protected:
  // All classes are registered before the engine is made from the registry.
  void SetUp() override {
    Engine::RegisterEngineBindings(registry);
    Engine::RegisterInterfaceBindings(registry);
    RegisterCoreBindings(registry);  // the collider class the actions receive
    RegisterWorldAmbientBindings(registry);
    // Script time follows the test world's clock, so it advances with world.Step and not with real
    // time.
    engine = Engine::MakeTestScriptEngine(registry, [this] { return world.clock().Now(); });
    engine->DeclareShape<void(Engine::Collider*)>();
  }
  // Ends the engine while the world that its clock callback reads still exists.
  void TearDown() override { engine.reset(); }
  // Calls share one engine, so a variable declared in one snippet can be read by a later one.
  template <class T>
  T Eval(const std::string& code) {
    return engine->Eval<T>(code, "test");
  }

  Engine::ScriptRegistry registry;
  std::unique_ptr<Engine::ScriptEngine> engine;
};

TEST_F(WorldAmbientBindingsTest, ScriptsSwitchTheRegisteredLampsTogether) {
  for (const char* name : {"Lamp1", "Lamp2"}) {
    Engine::GameObject* g = Engine::GameObject::Create(name);
    // The renderers start disabled, so finding them enabled later proves that the script did it.
    g->AddComponent<Engine::MeshRenderer>()->SetEnabled(false);
    g->AddComponent<GameLogic::LightObject>();
  }
  Eval<void>(R"(
    var lamps = host.GameLogic.LightObject.GetMeshRenderers();
    for (var i = 0; i < lamps.length; i++) lamps[i].enabled = true;
    var made = new host.GameLogic.LightObject();
  )");
  // The array was fetched before the script made its own lamp, so it still has two entries; a new
  // call returns three.
  EXPECT_EQ(Eval<int>("lamps.length"), 2);
  for (const auto& ref : GameLogic::LightObject::GetMeshRenderers()) {
    if (ref.Get()) {
      EXPECT_TRUE(ref->enabled());
    }
  }
  // The script's own lamp has no renderer: it is listed and reads as null.
  EXPECT_EQ(Eval<int>("host.GameLogic.LightObject.GetMeshRenderers().length"), 3);
  EXPECT_TRUE(Eval<bool>("host.GameLogic.LightObject.GetMeshRenderers()[2] === null"));
  EXPECT_EQ(Eval<std::string>("made.gameObject.name"), "LightObject");
}

// The enter action records what it hears and the exit action throws, so one pass of a truck
// through the box covers both a working and a failing callback.
TEST_F(WorldAmbientBindingsTest, ScriptActionsHearTheTriggerAndAThrowIsLogged) {
  Eval<void>(R"(
    var heard = [];
    var gate = new host.GameLogic.TriggerComponent();
    gate.TriggerEnterAction = function (other) { heard.push("in " + other.gameObject.name); };
    gate.TriggerExitAction = function (other) { throw new Error("exit broke"); };
  )");
  EXPECT_TRUE(Eval<bool>("typeof gate.TriggerEnterAction === 'function'"));
  // The gate's trigger box comes from the scene in a game; here from the test.
  MakeTriggerBox(Engine::GameObject::Find("TriggerComponent"), {0, 0, 0});
  // The truck starts inside the box at the origin, and the move to z 9 takes it out again.
  Engine::GameObject* truck = MakeTruck("Truck2", {0, 0, 0});
  world.Step(2);
  truck->transform()->SetPosition({0, 0, 9});
  world.Step();
  EXPECT_EQ(Eval<std::string>("heard.join(',')"), "in Truck2");
  // The script error ends up in the log and does not escape from world.Step into the test.
  EXPECT_TRUE(world.log().Contains("exit broke"));
  // With both slots cleared, driving back in must add nothing to the heard list.
  Eval<void>("gate.TriggerEnterAction = null; gate.TriggerExitAction = null;");
  truck->transform()->SetPosition({0, 0, 0});
  world.Step(2);
  EXPECT_EQ(Eval<std::string>("heard.join(',')"), "in Truck2");
}

// A number, a string and a plain object are each refused by an action slot. The function assigned
// beforehand must survive the two failed writes to its own slot.
TEST_F(WorldAmbientBindingsTest, BadScriptValuesRaiseAndLeaveTheSlotsAsTheyWere) {
  Eval<void>("var gate = new host.GameLogic.TriggerComponent(); gate.TriggerEnterAction = function () {};");
  for (const char* code :
       {"gate.TriggerEnterAction = 5", "gate.TriggerEnterAction = 'run'", "gate.TriggerExitAction = {}"}) {
    bool raised = false;
    try {
      // A script error surfaces from Eval as a C++ exception, which is caught here so that the
      // loop can go on to the next value.
      Eval<void>(code);
    } catch (const std::exception&) {
      raised = true;
    }
    EXPECT_TRUE(raised) << code;
  }
  EXPECT_TRUE(Eval<bool>("typeof gate.TriggerEnterAction === 'function'"));
}

// Guards the script surface: classes used only from C++ must not appear on the host object, and a
// member that was not registered must read as undefined even on a visible class.
TEST_F(WorldAmbientBindingsTest, OnlyTheLampsAndTheTriggerAreScriptVisible) {
  EXPECT_EQ(Eval<std::string>("typeof host.DayNightManager"), "undefined");
  EXPECT_EQ(Eval<std::string>("typeof host.AnimTrigger"), "undefined");
  EXPECT_EQ(Eval<std::string>("typeof host.GasTempAnim"), "undefined");
  EXPECT_EQ(Eval<std::string>("typeof host.AudioListenerPoint"), "undefined");
  EXPECT_EQ(Eval<std::string>("typeof host.SceneAreaActive"), "undefined");
  EXPECT_EQ(Eval<std::string>("typeof new host.GameLogic.LightObject().mr"), "undefined");
}

// Every component loads from a scene file with its fields and references.
TEST_F(AmbientTest, TheComponentsLoadFromASceneFile) {
  // "Look" is referenced by three other objects, which checks that references resolve both as
  // single fields and inside a list.
  Engine::SceneManager::LoadSceneFromJson(nlohmann::json::parse(R"({"objects": [
    {"name": "Look", "components": [{"type": "Engine.Animator", "fields": {"states": ["Day", "Dust", "Night"]}}]},
    {"name": "DayNight", "components": [{"type": "DayNightManager", "fields": {
      "secPerClock": 4, "dayClock": 5, "dustClock": 17, "nightClock": 19, "clock": 22,
      "animator": {"ref": "Look", "component": "Engine.Animator"}}}]},
    {"name": "Gas", "components": [{"type": "GasTempAnim", "fields": {
      "anim": [{"ref": "Look", "component": "Engine.Animator"}]}}]},
    {"name": "Hidden", "components": [{"type": "SceneAreaActive"}]},
    {"name": "Barrier", "components": [{"type": "Engine.BoxCollider", "fields": {"isTrigger": true}},
      {"type": "AnimTrigger", "fields": {"Animator": {"ref": "Look", "component": "Engine.Animator"},
        "AnimName": "Day", "AutoClose": true, "AutoCloseTime": 2.5, "CloseName": "Night"}},
      {"type": "GameLogic.TriggerComponent"}]},
    {"name": "Ear", "components": [{"type": "Engine.AudioListener"},
      {"type": "AudioListenerPoint", "fields": {"groundLayerName": "Floor"}}]}
  ]})"),
                                          "Ambient");
  world.Step(2);
  auto* dayNight = Engine::FindObjectOfType<DayNightManager>();
  ASSERT_NE(dayNight, nullptr);
  // The file gives only hours, no type: clock 22 is past nightClock 19, so the phase was worked
  // out as Night.
  EXPECT_EQ(dayNight->type, DayNightManager::Type::Night);
  Engine::Animator* look = dayNight->animator.Get();
  ASSERT_NE(look, nullptr);
  // The value equals 1 / 4, with secPerClock set to 4 in the file.
  EXPECT_EQ(look->parameterWrites()[0].floatValue, 0.25f);
  EXPECT_EQ(Engine::FindObjectOfType<GasTempAnim>()->anim.size(), 1u);
  EXPECT_EQ(Engine::GameObject::Find("Hidden"), nullptr);  // hidden on its first frame
  auto* barrier = Engine::FindObjectOfType<AnimTrigger>();
  ASSERT_NE(barrier, nullptr);
  EXPECT_EQ(barrier->Animator.Get(), look);
  EXPECT_FLOAT_EQ(barrier->AutoCloseTime, 2.5f);
  EXPECT_EQ(barrier->CloseName, "Night");
  auto* ear = Engine::FindObjectOfType<AudioListenerPoint>();
  ASSERT_NE(ear, nullptr);
  EXPECT_EQ(ear->groundLayerName, "Floor");
  // The file names no listener for this component, so the reference must have been filled in after
  // loading.
  EXPECT_NE(ear->audioListener.Get(), nullptr);
  EXPECT_EQ(world.log().Count(Engine::LogType::Error), 1u);  // the short animator list
}

// Bad scene values are logged and leave the field at its default; nothing crashes on the first
// frames.
TEST_F(AmbientTest, BadSceneValuesAreLoggedAndTheDefaultsKept) {
  // Five values are wrong: an unknown phase name, text for a number, a reference to an object that
  // does not exist, an array for a float and a number for a list.
  Engine::SceneManager::LoadSceneFromJson(nlohmann::json::parse(R"({"objects": [
    {"name": "DayNight", "components": [{"type": "DayNightManager", "fields": {
      "type": "Noon", "clock": "twelve", "animator": {"ref": "Nowhere", "component": "Engine.Animator"}}}]},
    {"name": "Barrier", "components": [{"type": "AnimTrigger", "fields": {"AutoCloseTime": [1, 2]}}]},
    {"name": "Gas", "components": [{"type": "GasTempAnim", "fields": {"anim": 3}}]}
  ]})"),
                                          "Broken");
  // Running a few frames matters here, because the components now have to update with null
  // references and an empty list.
  world.Step(3);
  auto* dayNight = Engine::FindObjectOfType<DayNightManager>();
  ASSERT_NE(dayNight, nullptr);
  // The text "twelve" is not converted; 12 is the field's default.
  EXPECT_EQ(dayNight->clock, 12);
  EXPECT_EQ(dayNight->type, DayNightManager::Type::Day);  // the default hour's phase
  EXPECT_EQ(dayNight->animator.Get(), nullptr);
  EXPECT_FLOAT_EQ(Engine::FindObjectOfType<AnimTrigger>()->AutoCloseTime, 5.0f);
  EXPECT_TRUE(Engine::FindObjectOfType<GasTempAnim>()->anim.empty());
  // At least one error per bad value; the bound is open because running the frames may log more.
  EXPECT_GE(world.log().Count(Engine::LogType::Error), 5u);
  // A fault while updating would be logged as an exception, so the count must stay at zero.
  EXPECT_EQ(world.log().Count(Engine::LogType::Exception), 0u);
}

}  // namespace

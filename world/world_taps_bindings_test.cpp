/*
 * Runs short scripts against the tap, camera and rect bindings and checks the outcome from both
 * sides: the values a script returns, and the C++ objects and log it acted on. The fixture builds
 * a scene with a tagged camera and a camera mover, fills a script registry, and then makes the
 * engine from it. Eval and ErrorOf feed the same engine within a test, so a variable declared by
 * one call is still there for the next. Steps of the world between calls let taps and zooming take
 * effect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/core_bindings.h"
#include "platform/engine/errors.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/test_world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/script/engine_bindings.h"
#include "platform/script/script_engine.h"
#include "platform/script/script_registry.h"
#include "platform/script/script_test_support.h"
#include "platform/ui/register_ui.h"
#include "world/camera_mover_and_zoomer.h"
#include "world/ray_manager.h"
#include "world/register_world_taps.h"

namespace {

using Engine::GameObject;

class WorldTapsBindingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterWorldTaps(world.registry());
    Engine::RegisterPlatformUi(world.registry());
    auto game = world.dataFolder() / "game";
    std::filesystem::create_directories(game / "Resources" / "Prefab");
    // The stream is a temporary that closes at the end of this statement, so the prefab is
    // complete on disk before SetRoot points the resources at the folder.
    std::ofstream(game / "Resources" / "Prefab" / "RayManager.prefab")
        << R"({"name": "RayManager", "components": [{"type": "RayManager"}]})";
    Engine::Resources::SetRoot(game);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    // Pitched down by 60 degrees from height 70, the view axis meets the ground near z = -40 + 70
    // / tan 60, about 0.4, so an object at the origin is close to the middle of the view.
    cam->transform()->SetPosition({0, 70, -40});
    cam->transform()->SetEulerAngles({60, 0, 0});
    camera = cam->AddComponent<Engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 48;
    controller = GameObject::Create("CameraMover")->AddComponent<Template::CameraMoverAndZoomer>();
    Engine::RegisterEngineBindings(registry);
    RegisterCoreBindings(registry);
    RegisterWorldTapsBindings(registry);
    // Script time is read from the world's clock, so it advances with Step and not with real time.
    engine = Engine::MakeTestScriptEngine(registry, [this] { return world.clock().Now(); });
    world.Step();
  }
  void TearDown() override { engine.reset(); }
  template <class T>
  T Eval(const std::string& code) {
    return engine->Eval<T>(code, "test");
  }
  // Returns the message of the raised error, or an empty string when the code ran through; tests
  // compare with "" to tell the two apart.
  std::string ErrorOf(const std::string& code) {
    try {
      engine->Eval<void>(code, "test");
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }

  // The engine is declared after the world and the registry, so it would also be destroyed before
  // them without TearDown.
  Engine::TestWorld world;
  Engine::ScriptRegistry registry;
  std::unique_ptr<Engine::ScriptEngine> engine;
  Engine::Camera* camera = nullptr;
  Template::CameraMoverAndZoomer* controller = nullptr;
};

TEST_F(WorldTapsBindingsTest, ScriptHandlersReceiveTapsOnTheirCollider) {
  GameObject* truck = GameObject::Create("Truck1");
  truck->AddComponent<Engine::BoxCollider>()->size = {3, 3, 8};
  Eval<void>(R"(
    var rays = host.RayManager.Instance;
    var tapped = [];
    rays.Register("Truck1", "taps", function (t) { tapped.push(t.name); });
    rays.Register("Truck1", "throws", function (t) { throw new Error("handler broke"); });
    rays.maxAnswerDistance = 4;
  )");
  EXPECT_TRUE(Eval<bool>("rays.Has('Truck1') && !rays.Has('Truck2')"));
  EXPECT_FLOAT_EQ(RayManager::Instance()->maxAnswerDistance, 4);
  // The finger goes to the pixel the truck's centre projects to, so the tap's ray passes through
  // its collider.
  Engine::Vector3 screen = camera->WorldToScreenPoint(truck->transform()->position());
  Engine::Input::FingerDown(0, {screen.x, screen.y});
  world.Step();
  // Press and release fall in different frames, each followed by a step, so that the input sees
  // both halves of the tap.
  Engine::Input::FingerUp(0);
  world.Step();
  // One tap must give one call: a second would make this "Truck1,Truck1". The handler that throws
  // is logged and does not undo this one.
  EXPECT_EQ(Eval<std::string>("tapped.join(',')"), "Truck1");
  EXPECT_TRUE(world.log().Contains("handler broke"));
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "Hit ------ $Truck1"));
  Eval<void>("rays.Unregister('Truck1', 'taps'); rays.Unregister('Truck1', 'nothing');");
  EXPECT_TRUE(world.log().Contains("RayManager > Unregister > Unregister fail Used For nothing"));
}

TEST_F(WorldTapsBindingsTest, BadScriptArgumentsRaiseErrors) {
  EXPECT_NE(ErrorOf("host.RayManager.Instance.Register('a', 'b', 5)"), "");
  EXPECT_NE(ErrorOf("host.CameraExtension.GetWorldRect(null)").find("camera"), std::string::npos);
  EXPECT_NE(ErrorOf("host.RectTransformExtension.GetWorldSize(null)"), "");
}

TEST_F(WorldTapsBindingsTest, ScriptsDriveTheCamera) {
  // A follow time of 0 is not accepted as it is: the call warns and answers 0.5 instead.
  Eval<void>(R"(
    var C = host.Template.CameraMoverAndZoomer;
    var target = new host.Engine.GameObject("Target").transform;
    var time = C.FollowTarget(target, 0, 0, false);
  )");
  EXPECT_FLOAT_EQ(Eval<float>("time"), 0.5f);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Warning, "not positive"));
  EXPECT_TRUE(Eval<bool>("C.instance.cam === host.Engine.Camera.main && C.GetCamera() === C.instance.cam"));
  world.Step(40);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 60);  // zoomed to the default size
  Eval<void>(R"(
    C.instance.runCameraClamOrthographicSize = false;
    C.instance.Set(-3, 2, 3);
    C.instance.OnBeginDrag();
    C.instance.OnDrag(new host.Engine.PointerEventData());
    C.instance.OnEndDrag(undefined);
    C.instance.OnPointerClick();
    C.StopFollow();
  )");
  EXPECT_FLOAT_EQ(Template::CameraMoverAndZoomer::expStatic, 3);
  EXPECT_EQ(Eval<double>("C.expStatic"), 3.0);
  EXPECT_FALSE(controller->runCameraClamOrthographicSize);
  EXPECT_EQ(Eval<std::string>("C.GetCameraLookAtPos().name"), "CameraLookAtPos");
  // A member that was not bound reads as undefined in a script instead of raising an error.
  EXPECT_EQ(Eval<std::string>("typeof C.instance.StopFollowImmediately"), "undefined");
}

TEST_F(WorldTapsBindingsTest, ScriptsReachTheRectAndCameraHelpers) {
  Eval<void>(R"(
    var go = new host.Engine.GameObject("Panel");
    var rect = go.AddComponent("Engine.RectTransform");
    rect.pivot = new host.Engine.Vector2(0, 0);
    rect.sizeDelta = new host.Engine.Vector2(10, 5);
    rect.anchoredPosition = new host.Engine.Vector2(10.5, 0);
    var screen = host.RectTransformExtension.GetScreenRect(rect);
  )");
  // The pivot is the lower left corner, so the left edge lies at 10.5; the screen rect reports the
  // whole number 10, and the hit test below accepts the point (10, 0).
  EXPECT_EQ(Eval<double>("screen.x"), 10.0);
  EXPECT_EQ(Eval<double>("screen.width"), 10.0);
  EXPECT_TRUE(Eval<bool>("host.RectTransformExtension.HitTest(rect, new host.Engine.Vector2(10, 0))"));
  // The orthographic size is half the view height, so 48 gives 96.
  EXPECT_NEAR(Eval<double>("host.CameraExtension.GetWorldRect(host.Engine.Camera.main).height"), 96.0, 1e-4);
}

}  // namespace

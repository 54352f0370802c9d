#include "platform/script/interface_bindings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/script/engine_bindings.h"
#include "platform/script/script_test_support.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_ui.h"

namespace Engine {
namespace {

class InterfaceBindingsTest : public ::testing::Test {
 protected:
  InterfaceBindingsTest() {
    RegisterEngineBindings(registry);
    RegisterPlatformCamera(world.registry());
    RegisterPlatformUi(world.registry());
    ApplicationFacts facts = Application::Facts();
    facts.screenWidth = 200;
    facts.screenHeight = 100;
    Application::SetFacts(facts);
    engine = MakeTestScriptEngine(registry, [this] { return world.clock().Now(); });
  }
  ~InterfaceBindingsTest() override {
    engine.reset();
    Application::Reset();
  }
  std::string Text(const std::string& code) { return engine->Eval<std::string>(code, "test"); }

  TestWorld world;
  ScriptRegistry registry;
  std::unique_ptr<ScriptEngine> engine;
};

TEST_F(InterfaceBindingsTest, ScriptsReadTouchesAndTheMouse) {
  Input::FingerDown(4, {10, 20});
  Input::SetMousePosition({5, 6});
  Input::SetMouseButton(0, true);
  world.Step();
  EXPECT_EQ(
      Text("var I = host.Engine.Input; var t = I.GetTouch(0);"
           "[I.touchCount, t.fingerId, t.position.x, t.position.y, t.phase === host.Engine.TouchPhase.Began,"
           " I.mousePosition.x, I.GetMouseButton(0), I.GetMouseButtonDown(0), I.GetMouseButtonUp(0)].join()"),
      "1,4,10,20,true,5,true,true,false");
  EXPECT_EQ(Text("try { host.Engine.Input.GetTouch(3); 'no error' } catch (e) { String(e.message) }"),
            "Touch index 3 out of range (touchCount 1)");
}

TEST_F(InterfaceBindingsTest, ScriptsUseTheMainCameraAndItsRays) {
  GameObject* g = GameObject::Create("Main Camera");
  g->SetTag("MainCamera");
  g->transform()->SetPosition({0, 10, 0});
  g->transform()->SetEulerAngles({90, 0, 0});
  g->AddComponent<Camera>();
  EXPECT_EQ(Text("var c = host.Engine.Camera.main; c.orthographic = true; c.orthographicSize = 5;"
                 "var s = c.WorldToScreenPoint(new host.Engine.Vector3(10, 0, 5));"
                 "var r = c.ScreenPointToRay(new host.Engine.Vector3(100, 50, 0));"
                 "[c.aspect, c.pixelWidth, Math.round(s.x), Math.round(s.y), Math.round(s.z), r.direction.y,"
                 " c.gameObject.name].join()"),
            "2,200,200,100,10,-1,Main Camera");
  g->SetTag("Untagged");
  EXPECT_EQ(Text("String(host.Engine.Camera.main)"), "null");
}

TEST_F(InterfaceBindingsTest, ScriptsMoveAndSizeRectangles) {
  GameObject* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<Canvas>()->Place();
  GameObject* panel = GameObject::Create("Panel");
  panel->transform()->SetParent(canvasObject->transform(), false);
  panel->AddComponent<RectTransform>();
  EXPECT_EQ(Text("var E = host.Engine;"
                 "var r = E.GameObject.Find('Canvas/Panel').GetComponent('Engine.RectTransform');"
                 "r.anchorMin = new E.Vector2(1, 1); r.anchorMax = new E.Vector2(1, 1);"
                 "r.sizeDelta = new E.Vector2(20, 10); r.anchoredPosition = new E.Vector2(-10, -5);"
                 "var c = r.GetWorldCorners();"
                 "[c.length, c[0].x, c[0].y, c[2].x, c[2].y, r.rect.width, r.parent.gameObject.name,"
                 " r.localPosition.x].join()"),
            "4,180,90,200,100,20,Canvas,90");
  EXPECT_EQ(Text("var k = host.Engine.GameObject.Find('Canvas').GetComponent('Engine.Canvas');"
                 "[k.renderMode === host.Engine.RenderMode.ScreenSpaceOverlay, k.isRootCanvas, "
                 "k.worldCamera].join()"),
            "true,true,");
}

TEST_F(InterfaceBindingsTest, ScriptsListenToButtonClicks) {
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  GameObject* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<Canvas>()->Place();
  GameObject* start = GameObject::Create("Start");
  start->transform()->SetParent(canvasObject->transform(), false);
  start->AddComponent<RectTransform>()->SetSizeDelta({40, 40});
  start->AddComponent<Image>();
  start->AddComponent<Button>();
  EXPECT_EQ(
      Text("var E = host.Engine; var b = E.GameObject.Find('Canvas/Start').GetComponent('Engine.Button');"
           "var log = []; var f = function () { log.push('clicked'); };"
           "b.onClick.AddListener(f); b.onClick.AddListener(function () { log.push('second'); });"
           "b.onClick.RemoveListener(f); b.onClick.AddListener(f);"
           "var img = b.gameObject.GetComponent('Engine.Image'); img.color = new E.Color(1, 0, 0, 1);"
           "[b.interactable, b.onClick.listenerCount, img.raycastTarget, img.canvas.gameObject.name].join()"),
      "true,2,true,Canvas");
  Input::FingerDown(0, {100, 50});
  world.Step();
  EXPECT_EQ(Text("String(b.IsPressed())"), "true");
  Input::FingerUp(0);
  world.Step();
  EXPECT_EQ(Text("log.join()"), "second,clicked");
  EXPECT_FLOAT_EQ(start->GetComponent<Image>()->color.g, 0.0f);
  EXPECT_EQ(Text("b.interactable = false; b.onClick.Invoke(); log.join()"), "second,clicked,second,clicked");
  EXPECT_FALSE(start->GetComponent<Button>()->interactable);
  EXPECT_EQ(Text("try { b.onClick.AddListener(42); 'no error' } catch (e) { 'refused' }"), "refused");
  EXPECT_EQ(Text("var ev = b.onClick; E.Object.Destroy(b.gameObject); 'ok'"), "ok");
  world.Step();
  EXPECT_EQ(Text("try { ev.AddListener(f); 'no error' } catch (e) { String(e.message) }"),
            "the button of this click event was destroyed");
}

}  // namespace
}  // namespace Engine

/*
 * Drives input, cameras, rectangles, buttons, images and render objects from scripts and checks
 * the results against a small simulated screen. The fixture registers the script classes and,
 * separately, the native component types that make lookups by name work. Touches and clicks take
 * effect through world.Step, so tests queue input, step, then read. Much of the expected geometry
 * follows from the 200 by 100 screen set in the constructor. The final test loads the examples
 * from the interface documentation.
 */
#include "platform/script/interface_bindings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/sprite.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/render_records.h"
#include "platform/render/renderer.h"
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

// As in the engine binding tests, the engine refers to registry and world, so it is declared last
// and released first.
class InterfaceBindingsTest : public ::testing::Test {
 protected:
  // RegisterEngineBindings brings in the interface classes as well, so there is no separate call
  // for them. The world's registry needs the camera and interface component types so that
  // GetComponent can find them by name.
  InterfaceBindingsTest() {
    RegisterEngineBindings(registry);
    RegisterPlatformCamera(world.registry());
    RegisterPlatformUi(world.registry());
    // Starts from the current facts and changes just the screen size, leaving the others as they
    // were. Positions expected further down depend on this 200 by 100.
    ApplicationFacts facts = Application::Facts();
    facts.screenWidth = 200;
    facts.screenHeight = 100;
    Application::SetFacts(facts);
    engine = MakeTestScriptEngine(registry, [this] { return world.clock().Now(); });
  }
  // Drops the engine before the static facts are reset, so no script state is left when the screen
  // size changes back.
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
  // The finger's ID is 4 while the script asks for touch 0, which shows that GetTouch goes by list
  // position and not by ID.
  Input::FingerDown(4, {10, 20});
  Input::SetMousePosition({5, 6});
  Input::SetMouseButton(0, true);
  // After one step the new touch reads as Began, and the mouse button counts as both held and
  // pressed in this frame.
  world.Step();
  EXPECT_EQ(
      Text("var I = host.Engine.Input; var t = I.GetTouch(0);"
           "[I.touchCount, t.fingerId, t.position.x, t.position.y, t.phase === host.Engine.TouchPhase.Began,"
           " I.mousePosition.x, I.GetMouseButton(0), I.GetMouseButtonDown(0), I.GetMouseButtonUp(0)].join()"),
      "1,4,10,20,true,5,true,true,false");
  // With a single touch the valid index is 0, so 3 must throw, and the message has to name both
  // the index and the count.
  EXPECT_EQ(Text("try { host.Engine.Input.GetTouch(3); 'no error' } catch (e) { String(e.message) }"),
            "Touch index 3 out of range (touchCount 1)");
}

TEST_F(InterfaceBindingsTest, ScriptsUseTheMainCameraAndItsRays) {
  GameObject* g = GameObject::Create("Main Camera");
  g->SetTag("MainCamera");
  // The camera hangs 10 above the origin and is pitched to look straight down, so world x runs
  // along the screen and world z runs up it.
  g->transform()->SetPosition({0, 10, 0});
  g->transform()->SetEulerAngles({90, 0, 0});
  g->AddComponent<Camera>();
  // An orthographic size of 5 shows 10 units over 100 pixels, or 10 pixels a unit. The point (10,
  // 0, 5) lies 100 pixels right of and 50 above the centre (100, 50), giving (200, 100) at depth
  // 10. The ray through the centre points down, so its y is -1.
  EXPECT_EQ(Text("var c = host.Engine.Camera.main; c.orthographic = true; c.orthographicSize = 5;"
                 "var s = c.WorldToScreenPoint(new host.Engine.Vector3(10, 0, 5));"
                 "var r = c.ScreenPointToRay(new host.Engine.Vector3(100, 50, 0));"
                 "[c.aspect, c.pixelWidth, Math.round(s.x), Math.round(s.y), Math.round(s.z), r.direction.y,"
                 " c.gameObject.name].join()"),
            "2,200,200,100,10,-1,Main Camera");
  // Without the tag there is no main camera, and the script must get null although the camera
  // component still exists.
  g->SetTag("Untagged");
  EXPECT_EQ(Text("String(host.Engine.Camera.main)"), "null");
}

TEST_F(InterfaceBindingsTest, ScriptsMoveAndSizeRectangles) {
  GameObject* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<RectTransform>();
  // No frame runs in this test, so the canvas is placed by hand before anything under it is
  // measured.
  canvasObject->AddComponent<Canvas>()->Place();
  GameObject* panel = GameObject::Create("Panel");
  panel->transform()->SetParent(canvasObject->transform(), false);
  panel->AddComponent<RectTransform>();
  // Both anchors sit at the canvas corner (200, 100). The offset (-10, -5) puts the centre at
  // (190, 95), and a size of 20 by 10 gives corners (180, 90) and (200, 100). Relative to the
  // canvas centre at x = 100, the local x is 90.
  EXPECT_EQ(Text("var E = host.Engine;"
                 "var r = E.GameObject.Find('Canvas/Panel').GetComponent('Engine.RectTransform');"
                 "r.anchorMin = new E.Vector2(1, 1); r.anchorMax = new E.Vector2(1, 1);"
                 "r.sizeDelta = new E.Vector2(20, 10); r.anchoredPosition = new E.Vector2(-10, -5);"
                 "var c = r.GetWorldCorners();"
                 "[c.length, c[0].x, c[0].y, c[2].x, c[2].y, r.rect.width, r.parent.gameObject.name,"
                 " r.localPosition.x].join()"),
            "4,180,90,200,100,20,Canvas,90");
  // A null inside join() becomes empty text, so the trailing comma in the expected string means
  // that worldCamera is null.
  EXPECT_EQ(Text("var k = host.Engine.GameObject.Find('Canvas').GetComponent('Engine.Canvas');"
                 "[k.renderMode === host.Engine.RenderMode.ScreenSpaceOverlay, k.isRootCanvas, "
                 "k.worldCamera].join()"),
            "true,true,");
}

TEST_F(InterfaceBindingsTest, ScriptsListenToButtonClicks) {
  // Touches reach the button through an event system, so the scene needs one before any finger
  // goes down.
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  GameObject* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<Canvas>()->Place();
  GameObject* start = GameObject::Create("Start");
  start->transform()->SetParent(canvasObject->transform(), false);
  // The 40 by 40 button is centred on the canvas and covers x 80 to 120 and y 30 to 70, so the
  // touch at (100, 50) lands on it.
  start->AddComponent<RectTransform>()->SetSizeDelta({40, 40});
  start->AddComponent<Image>();
  start->AddComponent<Button>();
  // f is added, removed and added again, which leaves two listeners with f now last. Removal works
  // only if the same script function is recognised on both calls.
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
  // A click needs the press and the release in separate steps: the first step makes IsPressed
  // true, and the one after the release calls the listeners.
  Input::FingerUp(0);
  world.Step();
  EXPECT_EQ(Text("log.join()"), "second,clicked");
  EXPECT_FLOAT_EQ(start->GetComponent<Image>()->color.g, 0.0f);
  // Invoke called from script runs the listeners even when the button is not interactable; that
  // flag is about user input.
  EXPECT_EQ(Text("b.interactable = false; b.onClick.Invoke(); log.join()"), "second,clicked,second,clicked");
  EXPECT_FALSE(start->GetComponent<Button>()->interactable);
  EXPECT_EQ(Text("try { b.onClick.AddListener(42); 'no error' } catch (e) { 'refused' }"), "refused");
  // The script keeps the event in ev past its owner's life. Destruction waits for the step below,
  // and after it the event must report the missing owner instead of touching freed memory.
  EXPECT_EQ(Text("var ev = b.onClick; E.Object.Destroy(b.gameObject); 'ok'"), "ok");
  world.Step();
  EXPECT_EQ(Text("try { ev.AddListener(f); 'no error' } catch (e) { String(e.message) }"),
            "the owner of this event was destroyed");
}

TEST_F(InterfaceBindingsTest, ScriptsSizeImagesToTheirSpriteAndShareTextures) {
  GameObject* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<Canvas>()->Place();
  GameObject* portrait = GameObject::Create("Portrait");
  portrait->transform()->SetParent(canvasObject->transform(), false);
  portrait->AddComponent<RectTransform>();
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                              'I',  'H', 'D', 'R', 0,    0,    0,    64,   0, 0, 0, 32};
  // The sprite is built from bytes in memory, without a file. Its script name is the last part of
  // the path, Face.
  portrait->AddComponent<Image>()->sprite = std::make_shared<Sprite>("Guide/Face", png);
  GameObject* people = GameObject::Create("People");
  people->transform()->SetParent(canvasObject->transform(), false);
  people->AddComponent<RectTransform>();
  people->AddComponent<RawImage>();
  // The raw image has no texture at first, hence the leading null. It then takes the texture of
  // the other image's sprite, and the fill amount of 7 is limited to 1.
  EXPECT_EQ(
      Text("var E = host.Engine; var img = E.GameObject.Find('Canvas/Portrait').GetComponent('Engine.Image');"
           "var raw = E.GameObject.Find('Canvas/People').GetComponent('Engine.RawImage');"
           "var before = String(raw.mainTexture); img.SetNativeSize(); raw.texture = img.mainTexture;"
           "img.fillAmount = 7; var s = img.rectTransform.sizeDelta;"
           "[before, s.x, s.y, img.sprite.name, img.sprite.rect.width, raw.texture.height, "
           "img.fillAmount].join()"),
      "null,64,32,Face,64,32,1");
  // Without a sprite there is no native size to apply, so SetNativeSize leaves the width at 64
  // instead of collapsing it to zero.
  EXPECT_EQ(Text("img.sprite = null; img.SetNativeSize(); [String(img.mainTexture), "
                 "img.rectTransform.sizeDelta.x].join()"),
            "null,64");
  // The raw image shares ownership of the texture, so it stays usable after the other image has
  // let go of its sprite.
  EXPECT_EQ(people->GetComponent<RawImage>()->texture->width(), 64);
}

TEST_F(InterfaceBindingsTest, ScriptsReadRenderRecords) {
  // The fixture registers the camera and interface types but not the light and mesh renderer, so
  // this test adds them before using them by name.
  RegisterPlatformRender(world.registry());
  GameObject* g = GameObject::Create("ModelCamera");
  Camera* camera = g->AddComponent<Camera>();
  camera->targetTexture = std::make_shared<RenderTexture>(512, 256, 24, RenderTextureFormat::ARGB32);
  g->AddComponent<Light>()->intensity = 3.0f;
  auto* body = g->AddComponent<MeshRenderer>();
  // The local centre (0, 1, 0) moved by the object's position (5, 0, 0) gives the world centre (5,
  // 1, 0) that the script reads.
  body->localBounds = Bounds({0, 1, 0}, {2, 2, 2});
  g->transform()->SetPosition({5, 0, 0});
  EXPECT_EQ(
      Text("var g = host.Engine.GameObject.Find('ModelCamera');"
           "var c = g.GetComponent('Engine.Camera'); var t = c.targetTexture;"
           "var before = t.IsCreated(); t.Create();"
           "var r = g.GetComponent('Engine.MeshRenderer');"
           "[t.width, t.height, t.depth, before, t.IsCreated(), g.GetComponent('Engine.Light').intensity,"
           " r.bounds.center.x, r.bounds.center.y].join()"),
      "512,256,24,false,true,3,5,1");
  // Assigning null from script must clear the native shared pointer, not leave the old texture
  // attached.
  EXPECT_EQ(Text("c.targetTexture = null; String(c.targetTexture)"), "null");
  EXPECT_EQ(camera->targetTexture, nullptr);
}

// The documentation's examples are what users copy: each must load.
TEST_F(InterfaceBindingsTest, InterfaceDocExamplesLoad) {
  const char* root = std::getenv("ROADNEST_SOURCE_DIR");
  ASSERT_NE(root, nullptr);
  std::ifstream in(std::filesystem::path(root) / "docs/interface.md");
  ASSERT_TRUE(in);
  std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Returns the text of the first fenced block of the given language, without the fence lines, or
  // an empty string when the document has none. Later blocks of that language are not looked at.
  auto block = [&doc](const std::string& fence) {
    size_t at = doc.find("```" + fence + "\n");
    if (at == std::string::npos) return std::string();
    size_t start = doc.find('\n', at) + 1;
    return doc.substr(start, doc.find("```", start) - start);
  };
  auto folder = world.dataFolder() / "Resources/Guide";
  std::filesystem::create_directories(folder);
  // The length 24 is passed because the data contains zero bytes; without it the string would end
  // at the first one.
  std::ofstream(folder / "Portrait.png", std::ios::binary)
      << std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x30\0\0\0\x20", 24);
  Resources::SetRoot(world.dataFolder());
  ObjectTemplate portrait("Guide/PortraitTemplate", nlohmann::json::parse(block("json")));
  GameObject* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<Canvas>()->Place();
  GameObject* made = Instantiate(portrait, canvasObject->transform());
  // An instance is created with a (Clone) suffix, so it is renamed before the documented script
  // runs.
  made->SetName("Start");
  auto* image = made->GetComponent<Image>();
  // These checks stop the test before a null image or sprite is used below.
  ASSERT_NE(image, nullptr);
  ASSERT_NE(image->sprite, nullptr);
  image->SetNativeSize();
  EXPECT_EQ(made->GetComponent<RectTransform>()->sizeDelta(), Vector2(48, 32));
  ASSERT_NE(made->GetComponent<Button>(), nullptr);
  std::string js = block("js");
  // An empty script would run without error and prove nothing, so a missing example has to fail
  // here.
  ASSERT_FALSE(js.empty());
  engine->Eval<void>(js, "docs");
  // Once the script has run, the button must have no listener left on it.
  EXPECT_EQ(made->GetComponent<Button>()->onClick.listenerCount(), 0);
  Resources::Reset();
}

}  // namespace
}  // namespace Engine

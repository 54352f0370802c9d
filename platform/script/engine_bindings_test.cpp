/*
 * Runs short scripts against the engine classes registered under host.Engine and compares what the
 * script sees with what C++ sees of the same objects. The fixture owns a test world, a registry
 * filled by RegisterEngineBindings and a script engine reading that registry. Most tests build
 * state in script, read it back as one comma-joined string, then check the native object too, so
 * both directions of a binding are covered. Script globals persist between Eval calls on one
 * engine, so later lines lean on variables declared earlier in the same test. Destruction is
 * tested both deferred to a world step and immediate.
 */
#include "platform/script/engine_bindings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/test_world.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/script/script_engine.h"
#include "platform/script/script_registry.h"

namespace Engine {
namespace {

// A loader with nothing to load: every path is reported absent, and a read throws, so a script
// that pulled in a module would fail its test instead of running foreign code.
class NoModules : public ScriptLoader {
 public:
  bool FileExists(const std::string&) override { return false; }
  std::string ReadFile(const std::string& path, std::string&) override { throw IOError("no module " + path); }
};

// The engine keeps a raw pointer to registry and a clock callback that captures this, so world and
// registry must outlive it. They are declared before engine for that reason.
class EngineBindingsTest : public ::testing::Test {
 protected:
  EngineBindingsTest() {
    RegisterEngineBindings(registry);
    ScriptEngineOptions options;
    options.registry = &registry;
    options.realtime = [this] { return world.clock().Now(); };
    engine = std::make_unique<ScriptEngine>(std::make_shared<NoModules>(), options);
  }
  // The engine goes first, while the world and registry it refers to still exist, and before the
  // static Application facts are put back for the next test.
  ~EngineBindingsTest() override {
    engine.reset();
    Application::Reset();
  }
  // Converts the value of the script's last expression to T. Variables made with var stay global,
  // so a following call on the same engine can use them.
  template <class T>
  T Eval(const std::string& code) {
    return engine->Eval<T>(code, "test");
  }
  std::string Text(const std::string& code) { return Eval<std::string>(code); }

  TestWorld world;
  ScriptRegistry registry;
  std::unique_ptr<ScriptEngine> engine;
};

// A component type with a script class, and one below it that scenes name but scripts have no
// class for: its objects wear the nearest class they are, with that class's members.
class Sign : public Component {
 public:
  // Starts true so that the script's write of false is visible as a change on the native side.
  bool lit = true;
};
class FlashingSign final : public Sign {};

TEST(EngineBindingsClassTest, ObjectsOfATypeWithoutAClassWearTheNearestOneTheyAre) {
  TestWorld world;
  // The world's registry gets the component name, which lets GetComponent find it by string. The
  // script registry below gets no class for it, and that gap is what the test is about.
  world.registry().Register<FlashingSign>("Test.FlashingSign");
  ScriptRegistry registry;
  RegisterEngineBindings(registry);
  registry.Class<Sign>("Test.Sign").Base<Component>().Field("lit", &Sign::lit);
  ScriptEngineOptions options;
  options.registry = &registry;
  ScriptEngine engine(std::make_shared<NoModules>(), options);
  GameObject::Create("Corner")->AddComponent<FlashingSign>();
  // The FlashingSign object arrives as a Test.Sign: instanceof holds, lit is writable and
  // Component's gameObject is inherited. The final comparison finds the component again and must
  // get the identical wrapper, not merely an equal one.
  EXPECT_EQ(engine.Eval<std::string>(
                "var c = host.Engine.GameObject.Find('Corner').GetComponent('Test.FlashingSign');"
                "c.lit = false;"
                "[c instanceof host.Test.Sign, c.lit, c.gameObject.name,"
                " c === host.Engine.GameObject.Find('Corner').GetComponent('Test.FlashingSign')].join()",
                "test"),
            "true,false,Corner,true");
  // The script wrote through a member pointer of Sign, yet the value lands in the FlashingSign
  // object itself.
  EXPECT_FALSE(GameObject::Find("Corner")->GetComponent<FlashingSign>()->lit);
}

TEST_F(EngineBindingsTest, ScriptsCreateObjectsAndMoveTransforms) {
  engine->Eval(
      "var E = host.Engine;"
      "var root = new E.GameObject('Road');"
      "var car = new E.GameObject('Car');"
      "car.transform.SetParent(root.transform);"
      "root.transform.position = new E.Vector3(10, 0, 0);"
      "car.transform.localPosition = new E.Vector3(1, 2, 3);",
      "test");
  GameObject* car = GameObject::Find("Road/Car");
  ASSERT_NE(car, nullptr);
  // The root sits at x = 10 with no rotation or scale yet, so the car's local x of 1 gives a world
  // x of 11.
  EXPECT_FLOAT_EQ(car->transform()->position().x, 11);
  EXPECT_EQ(Text("var p = car.transform.position; [p.x, p.y, p.z].join()"), "11,2,3");
  EXPECT_EQ(Eval<int>("root.transform.childCount"), 1);
  // Strict equality here and below checks identity: reaching one native object by different routes
  // must yield the same script object.
  EXPECT_TRUE(Eval<bool>("root.transform.GetChild(0) === car.transform"));
  EXPECT_TRUE(Eval<bool>("root.transform.Find('Car').gameObject === car"));
  EXPECT_TRUE(
      Eval<bool>("car.transform.parent === root.transform && car.transform.transform === car.transform"));
  EXPECT_TRUE(Eval<bool>("E.GameObject.Find('Road/Car') === car && car.name === 'Car'"));
  EXPECT_TRUE(Eval<bool>("car.transform instanceof E.Transform && car.transform instanceof E.Component"));

  // Rotations: a quarter turn about y sends forward to +x.
  engine->Eval("root.transform.rotation = E.Quaternion.Euler(0, 90, 0);", "test");
  // The car has no rotation of its own, so its forward axis shows that it inherits the parent's
  // turn. The tolerances absorb the rounding of the conversion between angles and quaternion.
  EXPECT_NEAR(Eval<double>("car.transform.forward.x"), 1.0, 1e-5);
  EXPECT_NEAR(Eval<double>("root.transform.eulerAngles.y"), 90.0, 1e-3);
  engine->Eval("car.transform.localScale = new E.Vector3(2, 2, 2);", "test");
  EXPECT_FLOAT_EQ(car->transform()->localScale().y, 2);

  // A child index out of range reaches the script as an error.
  EXPECT_NE(Text("try { root.transform.GetChild(5); 'none' } catch (e) { e.message }"), "none");
}

TEST_F(EngineBindingsTest, ScriptsLoadTemplatesOfTheBuiltInResources) {
  auto folder = world.dataFolder() / "Resources/Guide";
  std::filesystem::create_directories(folder);
  // The good template has a child, so instantiating must build a hierarchy. The second file is
  // found but cannot be parsed, which has to be told apart from a file that is absent.
  std::ofstream(folder / "Panel.prefab") << R"({"name": "Panel", "children": [{"name": "Start"}]})";
  std::ofstream(folder / "Broken.prefab") << "{ not json";
  Resources::SetRoot(world.dataFolder());
  // One copy is made under a parent and one without, to cover both forms of Instantiate. The
  // second must end up at the top level, where its parent reads as null.
  engine->Eval(
      "var E = host.Engine;"
      "var panel = E.Resources.LoadObjectTemplate('Guide/Panel');"
      "var parent = new E.GameObject('Parent');"
      "var first = E.Object.Instantiate(panel, parent.transform);"
      "var second = E.Object.Instantiate(panel);",
      "test");
  EXPECT_EQ(Text("[panel.name, panel.path, first.name, first.transform.parent.gameObject.name,"
                 " String(second.transform.parent), second.transform.Find('Start').gameObject.name].join()"),
            "Panel,Guide/Panel,Panel(Clone),Parent,null,Start");
  EXPECT_NE(GameObject::Find("Parent/Panel(Clone)/Start"), nullptr);
  struct Case {
    const char* code;
    const char* answer;
  };
  // A missing file, a path that climbs out of the resource folder and an empty path all answer
  // null rather than throwing, so a script can test the result.
  for (const Case& c : {Case{"String(E.Resources.LoadObjectTemplate('Guide/Missing'))", "null"},
                        Case{"String(E.Resources.LoadObjectTemplate('../../etc/passwd'))", "null"},
                        Case{"String(E.Resources.LoadObjectTemplate(''))", "null"}}) {
    EXPECT_EQ(Text(c.code), c.answer) << c.code;
  }
  // An existing but malformed template throws instead of returning null, so damaged content is not
  // mistaken for absent content.
  EXPECT_NE(Text("try { E.Resources.LoadObjectTemplate('Guide/Broken'); 'loaded' } catch (e) { e.message }"),
            "loaded");
  // The resource root is static state that the fixture's destructor does not touch, so the test
  // puts it back itself.
  Resources::Reset();
}

// Follows one object from inactive to active to destroyed. A lookup by an unknown component name
// gives null, while using a destroyed object throws.
TEST_F(EngineBindingsTest, ActiveStateComponentsAndDestroy) {
  engine->Eval("var E = host.Engine; var g = new E.GameObject(); g.SetActive(false);", "test");
  EXPECT_EQ(Text("g.name"), "New Game Object");
  EXPECT_EQ(Text("[g.activeSelf, g.activeInHierarchy].join()"), "false,false");
  EXPECT_TRUE(Eval<bool>("g.GetComponent('Engine.Transform') === g.transform"));
  EXPECT_TRUE(Eval<bool>("g.GetComponent('No.Such') === null"));
  EXPECT_TRUE(Eval<bool>("E.GameObject.Find('New Game Object') === null"));  // inactive

  engine->Eval("g.SetActive(true); E.GameObject.Destroy(g);", "test");
  // Destruction waits for the end of the frame.
  EXPECT_TRUE(Eval<bool>("E.GameObject.Find('New Game Object') === g"));
  // Finishing the frame carries out the pending destruction. From here Find no longer returns the
  // object, but the script's variable g still holds its wrapper.
  world.Step();
  EXPECT_TRUE(Eval<bool>("E.GameObject.Find('New Game Object') === null"));
  EXPECT_NE(Text("try { g.SetActive(true); 'none' } catch (e) { e.message }").find("has been destroyed"),
            std::string::npos);
  // Even reading a property must throw on a destroyed object, not just calling a method.
  EXPECT_NE(Text("try { g.transform; 'none' } catch (e) { e.message }").find("has been destroyed"),
            std::string::npos);
}

TEST_F(EngineBindingsTest, ValueRecordsCarryTheirFields) {
  struct Case {
    const char* expr;
    const char* text;
  };
  // Worked values: Rect(1, 2, 3, 4) has max.x = 1 + 3 = 4 and center.y = 2 + 4 / 2 = 4. Bounds of
  // size (2, 4, 6) have extents (1, 2, 3), so min.x = 1 - 1 = 0. The last row passes a plain
  // object with x, y and z where a Vector3 is expected.
  const Case cases[] = {
      {"var v = new host.Engine.Vector2(1, 2); [v.x, v.y]", "1,2"},
      {"var v = new host.Engine.Vector3(); [v.x, v.y, v.z]", "0,0,0"},
      {"var c = new host.Engine.Color(1, 0.5, 0); [c.r, c.g, c.b, c.a]", "1,0.5,0,1"},
      {"var c = new host.Engine.Color(1, 0, 0, 0.25); [c.r, c.g, c.b, c.a]", "1,0,0,0.25"},
      {"var q = host.Engine.Quaternion.identity; [q.x, q.y, q.z, q.w]", "0,0,0,1"},
      {"var r = new host.Engine.Rect(1, 2, 3, 4); [r.x, r.y, r.width, r.height, r.max.x, r.center.y]",
       "1,2,3,4,4,4"},
      {"var b = new host.Engine.Bounds(new host.Engine.Vector3(1, 2, 3), new host.Engine.Vector3(2, 4, 6));"
       "[b.center.z, b.extents.x, b.extents.y, b.size.z, b.min.x]",
       "3,1,2,6,0"},
      {"new host.Engine.Vector3(3, 0, 4).magnitude", "5"},
      {"host.Engine.Vector3.Distance(new host.Engine.Vector3(0, 0, 0), {x: 0, y: 3, z: 4})", "5"},
  };
  // Each expression is placed inside a double-quoted eval string, so a row must not contain double
  // quotes itself. String() turns a resulting array into comma-joined text.
  for (const auto& c : cases)
    EXPECT_EQ(Text(std::string("String(eval(\"") + c.expr + "\"))"), c.text) << c.expr;
}

TEST_F(EngineBindingsTest, TimeApplicationAndDebug) {
  Time::SetTimeScale(0.5f);
  // Three steps of 0.1 at half speed: each scaled delta is 0.05 and the total 0.15, while the
  // unscaled delta stays 0.1.
  world.Step(3, 0.1);
  EXPECT_EQ(Eval<int>("host.Engine.Time.frameCount"), 3);
  EXPECT_NEAR(Eval<double>("host.Engine.Time.deltaTime"), 0.05, 1e-6);
  EXPECT_NEAR(Eval<double>("host.Engine.Time.unscaledDeltaTime"), 0.1, 1e-6);
  EXPECT_NEAR(Eval<double>("host.Engine.Time.time"), 0.15, 1e-5);
  engine->Eval("host.Engine.Time.timeScale = 2", "test");
  EXPECT_FLOAT_EQ(Time::timeScale(), 2.0f);
  EXPECT_NE(Text("try { host.Engine.Time.timeScale = -1; 'none' } catch (e) { e.message }"), "none");

  ApplicationFacts facts;
  facts.identifier = "com.example.road";
  facts.version = "2.3.4";
  facts.persistentDataPath = "/tmp/road-data";
  Application::SetFacts(facts);
  EXPECT_EQ(Text("var A = host.Engine.Application; [A.identifier, A.version, A.persistentDataPath].join()"),
            "com.example.road,2.3.4,/tmp/road-data");
  EXPECT_TRUE(Eval<bool>("A.platform === host.Engine.RuntimePlatform.Android"));
  // Quit leaves the process running here and records the exit code, which the host reads through
  // QuitRequested.
  engine->Eval("A.Quit(3)", "test");
  EXPECT_EQ(Application::QuitRequested(), 3);

  // Logging must accept values that are not strings. When an object's toString throws, the text of
  // that error is logged and the script carries on.
  engine->Eval(
      "host.Engine.Debug.Log('plain'); host.Engine.Debug.LogWarning(42);"
      "host.Engine.Debug.LogError({ toString: function () { throw new Error('bad'); } });",
      "test");
  EXPECT_TRUE(world.log().Contains(LogType::Log, "plain"));
  EXPECT_TRUE(world.log().Contains(LogType::Warning, "42"));
  EXPECT_TRUE(world.log().Contains(LogType::Error, "bad"));
}

TEST_F(EngineBindingsTest, HostPointersAndHandlesShareOneWrapper) {
  GameObject* made = GameObject::Create("Made");
  engine->Eval("var a = host.Engine.GameObject.Find('Made');", "test");
  ScriptValue a = engine->Eval("a", "test");
  // The same wrapper converts to a raw pointer, to a typed reference and to a reference of the
  // base class Object.
  EXPECT_EQ(a.As<GameObject*>(), made);
  EXPECT_EQ(a.As<Ref<GameObject>>(), Ref<GameObject>(made));
  EXPECT_EQ(a.As<Ref<Object>>(), Ref<Object>(made));
  DestroyImmediate(made);
  // The old wrapper still names the object, so the host can tell it is gone.
  Ref<GameObject> gone = a.As<Ref<GameObject>>();
  // IsSet stays true because the reference still names an object, while its bool test is false
  // because that object is gone. The raw pointer conversion gives null instead of a dangling
  // address.
  EXPECT_TRUE(gone.IsSet());
  EXPECT_FALSE(gone);
  EXPECT_EQ(a.As<GameObject*>(), nullptr);
}

TEST_F(EngineBindingsTest, ScriptsInstantiateTemplatesAndObjects) {
  // The template is inactive and has a child, so the copies can show that both the active flag and
  // the children are carried over.
  auto panel = std::make_shared<ObjectTemplate>("Prefab/Panel",
                                                nlohmann::json::parse(R"({"name": "Panel", "active": false,
        "children": [{"name": "Close"}]})"));
  GameObject* canvas = GameObject::Create("Canvas");
  // The script evaluates to a function, which C++ then calls with native arguments: a shared
  // template and a Transform pointer.
  ScriptValue make = engine->Eval(
      "(function (t, parent) {"
      "  var E = host.Engine;"
      "  var made = E.Object.Instantiate(t, parent);"
      "  var copy = E.Object.Instantiate(made);"
      "  return [t.name, made.name, made.activeSelf, made.transform.parent === parent,"
      "          copy.name, copy.transform.parent === null].join();"
      "})",
      "test");
  // Copying the copy appends the suffix again, giving Panel(Clone)(Clone). That second copy has no
  // parent, although the object it was made from sits under the canvas.
  EXPECT_EQ(make.CallOrThrow<std::string>(panel, canvas->transform()),
            "Panel,Panel(Clone),false,true,Panel(Clone)(Clone),true");
  ASSERT_NE(canvas->transform()->Find("Panel(Clone)/Close"), nullptr);

  // A missing template (a loader's null) is a clear error, not a crash.
  EXPECT_NE(Text("try { host.Engine.Object.Instantiate(null); 'none' } catch (e) { e.message }")
                .find("Instantiate: the"),
            std::string::npos);
}

}  // namespace
}  // namespace Engine

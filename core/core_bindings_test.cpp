/*
 * Runs short scripts against a fresh script engine and checks, from both the script and the host
 * side, what the registered bindings do. Each test gets its own world, registry and engine from
 * the fixture, and world time moves when a test steps the world. Script variables declared with
 * var outlive one evaluation, so a test can set up state in one call and inspect it in the next.
 * Named properties, timers and preferences live outside the fixture, which therefore clears them
 * around each test.
 */
#include "core/core_bindings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/observable_properties.h"
#include "core/timer.h"
#include "persistence/persistence_bindings.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/test_world.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider.h"
#include "platform/script/engine_bindings.h"
#include "platform/script/script_engine.h"
#include "platform/script/script_registry.h"
#include "platform/script/script_test_support.h"

namespace {

class CoreBindingsTest : public ::testing::Test {
 protected:
  // Preferences are wiped before anything else, so values left by an earlier run cannot be read
  // back by a persistent property. The three binding sets go into the registry before the engine
  // is built from it.
  CoreBindingsTest() {
    Engine::PlayerPrefs::DeleteAll();
    Engine::RegisterEngineBindings(registry);
    RegisterPersistenceBindings(registry);
    RegisterCoreBindings(registry);
    // The clock callback captures this and reads the world on demand, so script time follows the
    // world's simulated time and not the wall clock.
    engine = Engine::MakeTestScriptEngine(registry, [this] { return world.clock().Now(); });
    engine->Eval("var O = host.Orvo, E = host.Engine;", "setup");
  }
  // Properties and timers can hold script callbacks, so they are released while the engine still
  // exists. Preferences are deleted last, which also removes anything written during the earlier
  // steps.
  ~CoreBindingsTest() override {
    Orvo::IntObservableProperty::UnregisterAll();
    Orvo::FloatObservableProperty::UnregisterAll();
    Template::Timer::CancelAllRegisteredTimers();
    engine.reset();
    Engine::PlayerPrefs::DeleteAll();
  }
  // The result is the value of the script's last expression. A check can therefore run several
  // statements first and end with the value under test, as in "...; hits".
  template <class T>
  T Eval(const std::string& code) {
    return engine->Eval<T>(code, "test");
  }
  std::string Text(const std::string& code) { return Eval<std::string>(code); }

  // Members are destroyed in reverse order, so the world declared first outlives the engine whose
  // clock callback reads it.
  Engine::TestWorld world;
  Engine::ScriptRegistry registry;
  std::unique_ptr<Engine::ScriptEngine> engine;
};

// Observers run when a write changes the value: starting from 1, the writes 1, 5, 5, 6 report 5
// and 6. The string property starts empty, so writing '' is silent, the first null counts once and
// the second null is silent again.
TEST_F(CoreBindingsTest, ScriptsObserveTypedProperties) {
  engine->Eval(
      "var seen = [];"
      "var watch = function (v) { seen.push(v); };"
      "var p = new O.IntObservableProperty(1, 'score');"
      "p.AddObserver(watch);"
      "p.Value = 1; p.Value = 5; p.Value = 5; p.Value = 6;"
      "p.RemoveObserver(watch); p.Value = 7;",
      "test");
  EXPECT_EQ(Text("seen.join()"), "5,6");
  EXPECT_EQ(Text("p.Name + ':' + p.Value"), "score:7");
  // Comparing with a value of another type gives false instead of raising a script error.
  EXPECT_TRUE(Eval<bool>("p.Equals(7) && !p.Equals(8) && !p.Equals('x')"));

  // Exact comparers on records: writing the same vector does nothing.
  engine->Eval(
      "var moves = 0; var v = new O.Vector3ObservableProperty();"
      "v.AddObserver(function (value) { moves += value.x; });"
      "v.Value = new E.Vector3(0, 0, 0); v.Value = new E.Vector3(2, 0, 0); v.Value = {x: 2, y: 0, z: 0};",
      "test");
  // The sum is 2 because the plain object {x: 2, y: 0, z: 0} converts to a vector equal to the
  // stored one. A second notification would make it 4.
  EXPECT_EQ(Eval<int>("moves"), 2);
  // Text may be none; none and empty differ.
  EXPECT_EQ(Text("var s = new O.StringObservableProperty(); var n = 0; s.AddObserver(function () { n++; });"
                 "s.Value = ''; s.Value = null; s.Value = null; JSON.stringify([s.Value, n])"),
            "[null,1]");
}

// Names are unique per value type: the second int 'shared' is refused with a warning, while the
// float of the same name registers normally.
TEST_F(CoreBindingsTest, GlobalRegistryByNameAndType) {
  engine->Eval(
      "var a = new O.IntObservableProperty(3, 'shared', true);"
      "var b = new O.IntObservableProperty(4, 'shared', true);"
      "var f = new O.FloatObservableProperty(0.5, 'shared', true);",
      "test");
  EXPECT_TRUE(
      world.log().Contains(Engine::LogType::Warning, "Duplicated global observable property: shared"));
  // Strict equality shows that the first registration is kept and that the lookup returns the same
  // script object, not a new wrapper.
  EXPECT_TRUE(Eval<bool>("O.IntObservableProperty.GetGlobal('shared') === a"));
  EXPECT_EQ(Eval<double>("O.FloatObservableProperty.GetValue('shared')"), 0.5);
  // The return value says whether the name was found, not whether the value changed.
  EXPECT_TRUE(Eval<bool>("O.IntObservableProperty.SetValue('shared', 3)"));  // equal, still true
  EXPECT_FALSE(Eval<bool>("O.IntObservableProperty.SetValue('nobody', 3)"));
  // The value is still 3 here, so writing 9 is a real change and counts once. The write of 10
  // comes after the removal and adds nothing.
  EXPECT_EQ(Eval<int>("var hits = 0; var h = function () { hits++; };"
                      "O.IntObservableProperty.AddObserver('shared', h);"
                      "O.IntObservableProperty.SetValue('shared', 9);"
                      "O.IntObservableProperty.RemoveObserver('shared', h);"
                      "O.IntObservableProperty.SetValue('shared', 10); hits"),
            1);
  EXPECT_EQ(Eval<int>("a.Value"), 10);
  // The host sees the same registry.
  EXPECT_EQ(Orvo::IntObservableProperty::GetValue("shared"), 10);
  EXPECT_TRUE(
      Eval<bool>("O.IntObservableProperty.Unregister('shared') && "
                 "O.IntObservableProperty.GetGlobal('shared') === null"));
}

TEST_F(CoreBindingsTest, PersistentPropertiesLiveInThePreferenceStore) {
  engine->Eval("var coins = new O.IntPersistentProperty('coins'); coins.Value = 7;", "test");
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("coins"), 7);
  // The constructor's 0 is a default for a missing key, so the stored 7 wins.
  EXPECT_EQ(Eval<int>("new O.IntPersistentProperty('coins', 0).Value"), 7);
  EXPECT_TRUE(
      Eval<bool>("coins instanceof O.IntObservableProperty && coins.Equals(new O.IntObservableProperty(7))"));
  engine->Eval(
      "var spot = new O.Vector3PersistentProperty('spot'); spot.Value = new E.Vector3(1, 2.5, 3);"
      "var day = new O.DateTimePersistentProperty('day'); day.Value = '2024-05-01T08:30:00.0000000Z';",
      "test");
  EXPECT_EQ(Engine::PlayerPrefs::GetString("spot"), "1,2.5,3");
  EXPECT_EQ(Engine::PlayerPrefs::GetString("day"), "2024-05-01T08:30:00.0000000Z");
  // A missing key reads as the minimum date, and its text has no trailing Z, unlike the UTC value
  // stored above.
  EXPECT_EQ(Text("new O.DateTimePersistentProperty('unset').Value"), "0001-01-01T00:00:00.0000000");
  // Without a name nothing is stored.
  engine->Eval("var loose = new O.IntPersistentProperty(''); loose.Value = 3;", "test");
  EXPECT_FALSE(Engine::PlayerPrefs::HasKey(""));
}

// One counter tracks both timers: the single timer adds 1 and the loop adds 10 per turn, so done %
// 10 counts the former and done / 10 the latter.
TEST_F(CoreBindingsTest, ScriptTimersRunOnTheFrameClock) {
  engine->Eval(
      "var T = host.Template.Timer; var done = 0, ticks = [];"
      "var t = T.Register(0.5, function () { done++; }, function (e) { ticks.push(e); });"
      "var loop = T.Register(0.25, function () { done += 10; }, null, true);",
      "test");
  world.Step(40, 0.1);  // manager created in the first frame, 4 s in all
  EXPECT_TRUE(Eval<bool>("t.isDone && t.isCompleted && !loop.isDone"));
  EXPECT_EQ(Eval<int>("done % 10"), 1);
  // If each turn restarts on the frame that ended it, 0.25 s takes three 0.1 s frames, giving
  // about 13 turns in 4 s. The bound of 10 leaves room for frame rounding.
  EXPECT_GE(Eval<int>("Math.floor(done / 10)"), 10);
  EXPECT_NEAR(Eval<double>("ticks[ticks.length - 1]"), 0.5, 1e-5);
  // Cancel(true) still runs the completion callback, which sets done to -1 long before the 9 s are
  // over.
  engine->Eval(
      "T.Cancel(loop); var before = done; var c = T.Register(9, function () { done = -1; }); c.Cancel(true);",
      "test");
  // Half a second would be enough for the loop to finish again, so done staying at -1 proves that
  // it stopped.
  world.Step(5, 0.1);
  EXPECT_TRUE(Eval<bool>("loop.isCancelled && done === -1"));
  // Elapsed time is frozen at the moment of cancelling, so the frames stepped since then do not
  // count.
  EXPECT_NEAR(Eval<double>("c.GetTimeElapsed()"), 0.0, 1e-5);
}

TEST_F(CoreBindingsTest, TextConversions) {
  struct Case {
    const char* expr;
    const char* json;
  };
  // The ConvertTo forms return a result flag with the value, while the To forms return just the
  // value. Both yield the given fallback when parsing fails: '12.0' is not an int, so to is 5, and
  // an RGBA text with three components gives the blue passed in.
  const Case cases[] = {
      {"S.ConvertToInt(' 42 ')", "{\"result\":true,\"to\":42}"},
      {"S.ConvertToInt('12.0', 5)", "{\"result\":false,\"to\":5}"},
      {"S.ConvertToBool('TRUE')", "{\"result\":true,\"to\":true}"},
      {"S.ConvertToVector2('(1.5, -2)').to", "{\"x\":1.5,\"y\":-2}"},
      {"S.HexConvertTo('#ff0000').to", "{\"r\":1,\"g\":0,\"b\":0,\"a\":1}"},
      {"S.ToVector3('((1,2,3))')", "{\"x\":1,\"y\":2,\"z\":3}"},
      {"S.ToColor('RGBA(1,0,0)', new E.Color(0, 0, 1, 1))", "{\"r\":0,\"g\":0,\"b\":1,\"a\":1}"},
      {"S.ToInt('x', 3)", "3"},
      {"S.ToLong(null)", "0"},
      {"S.ToTimeSpan('1.02:03:04')", "\"1.02:03:04\""},
      {"S.RemoveSceneObjectCloneString('Truck(Clone)(Clone)')", "\"Truck\""},
      {"S.AddColorTag('hi', 'red')", "\"<color=red>hi</color>\""},
  };
  engine->Eval("var S = host.StringExtension;", "test");
  // Results are compared as exact JSON text, so property order matters. The streamed expression
  // identifies the failing row.
  for (const auto& c : cases)
    EXPECT_EQ(Text(std::string("JSON.stringify(") + c.expr + ")"), c.json) << c.expr;
}

// The root is deactivated before the lookup, so finding 'Site/Gate' shows that the path search
// also reaches inactive objects.
TEST_F(CoreBindingsTest, SceneLookupAbsenceAndVectorHelpers) {
  Engine::GameObject* root = Engine::GameObject::Create("Site");
  Engine::GameObject* child = Engine::GameObject::Create("Gate");
  child->transform()->SetParent(root->transform());
  root->SetActive(false);
  EXPECT_TRUE(
      Eval<bool>("var U = host.Template.SceneObjectUtil;"
                 "U.FindSceneObject('Site/Gate') === E.GameObject.Find('none') ? false :"
                 "U.FindSceneObject('Site/Gate').name === 'Gate'"));
  EXPECT_TRUE(Eval<bool>("new U() instanceof U && U.FindSceneObject('Site/Nothing') === null"));
  engine->Eval("var gate = U.FindSceneObject('Site/Gate');", "test");
  EXPECT_FALSE(Eval<bool>("host.Template.EngineObjectExtension.IsNull(gate)"));
  // The script variable gate still holds its reference after this, yet IsNull must report true for
  // it, just as for a real null.
  Engine::DestroyImmediate(child);
  EXPECT_TRUE(
      Eval<bool>("host.Template.EngineObjectExtension.IsNull(gate) && "
                 "host.Template.EngineObjectExtension.IsNull(null)"));

  EXPECT_EQ(Text("JSON.stringify(host.Vector3Extension.NewY(new E.Vector3(1, 2, 3), 9))"),
            "{\"x\":1,\"y\":9,\"z\":3}");
  // The angle is signed and in degrees; turning clockwise from +x to -y gives -90.
  EXPECT_EQ(Eval<double>("host.Vector2Extension.AngleTo(new E.Vector2(1, 0), new E.Vector2(0, -1))"), -90);

  // The buffer form fills the script's own array.
  for (float x : {3.0f, 1.0f}) {
    auto* g = Engine::GameObject::Create("ball");
    g->transform()->SetPosition({x, 0, 0});
    g->AddComponent<Engine::SphereCollider>();
  }
  // The farther ball was created first, so returning x = 1 depends on distance and not on creation
  // order. Two hits fill two slots; the third stays null, which join prints as nothing, hence the
  // trailing comma.
  EXPECT_EQ(
      Text("var buf = [null, null, null];"
           "var near = host.Vector3Extension.GetNearestNonAlloc(new E.Vector3(0, 0, 0), 10, buf, -1);"
           "[near.position.x, buf[0] instanceof E.Collider, buf[1] instanceof E.Collider, buf[2]].join()"),
      "1,true,true,");
}

TEST_F(CoreBindingsTest, AThrowingObserverStopsTheNotificationAndReachesTheWriter) {
  engine->Eval(
      "var p = new O.IntObservableProperty(1, 'score', true), seen = [];"
      "p.AddObserver(function (v) { seen.push('a' + v); });"
      "p.AddObserver(function (v) { if (v === 2) throw new Error('refused ' + v); });"
      "p.AddObserver(function (v) { seen.push('c' + v); });",
      "setup");
  EXPECT_EQ(Text("try { p.Value = 2; 'none' } catch (e) { (e instanceof Error) + ' ' + e.message }"),
            "true Error: refused 2 (in an observer of score)");
  // The value was stored; the observer after the failing one was not called.
  EXPECT_EQ(Text("p.Value + ' ' + seen.join()"), "2 a2");
  // The throwing observer is still attached but accepts 3, so all three run and one failure does
  // not break later notifications.
  EXPECT_EQ(Text("try { O.IntObservableProperty.SetValue('score', 3); 'ok' } catch (e) { e.message }"), "ok");
  EXPECT_EQ(Text("seen.join()"), "a2,a3,c3");
  // A host writer gets the failure as a ScriptError.
  auto property = Orvo::IntObservableProperty::GetGlobal("score");
  // The value is 3 by now, so writing 2 is a change and triggers the throwing observer again.
  EXPECT_THROW(property->Value(2), Engine::ScriptError);
}

TEST_F(CoreBindingsTest, ScriptsConstructEachChangeEventClass) {
  const char* names[] = {"Bool",       "Int",        "Long",       "Float",   "Double",  "String",
                         "Sprite",     "DateTime",   "TimeSpan",   "Vector2", "Vector3", "Vector4",
                         "Quaternion", "Color",      "Color32",    "Rect",    "RectInt", "Bounds",
                         "BoundsInt",  "Vector2Int", "Vector3Int", "RangeInt"};
  for (const char* n : names) {
    // Names the value type in the failure message, since all types share the one check below.
    SCOPED_TRACE(n);
    std::string type = std::string(n) + "ObservableProperty";
    EXPECT_TRUE(Eval<bool>("var e = new O." + type + "." + n + "ValueChangeEvent(); e instanceof O." + type +
                           "." + n + "ValueChangeEvent"));
  }
}

}  // namespace

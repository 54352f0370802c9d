/*
 * Tests what scripts see of C++ types bound through a ScriptRegistry, and how the generated
 * declarations describe them. RegisterDemo fills a registry with the Demo types, the fixture
 * builds an engine on it, and the tests evaluate short snippets and compare the results with
 * expected texts or with the C++ state. Script and host meet in static data, namely the World map
 * and the two function slots of Calls, so the fixture empties these before and after a test. The
 * registry is handed over by pointer, so it is filled before the engine is made and destroyed
 * after it.
 */
#include "platform/script/script_registry.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/engine/log.h"
#include "platform/script/script_declarations.h"
#include "platform/script/script_engine.h"
#include "platform/script/script_test_support.h"

// Test types: a facade with overloads and delegate slots, a value record, scene-like objects
// reached through handles with destruction, and a script-constructed class.
namespace Demo {

struct Vec3 {
  float x = 0, y = 0, z = 0;
  Vec3() = default;
  Vec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
  float Sum() const { return x + y + z; }
  // Changes the value in place and returns nothing, so a script can notice the call only if the
  // changed fields are written back into its object.
  void Scale(float f) {
    x *= f;
    y *= f;
    z *= f;
  }
};

// The gap between the values shows that a mode crosses as its number, not its position: Drive
// arrives in a script as 3.
enum class Mode { Walk = 0, Drive = 3 };

struct Calls {
  static inline std::vector<std::string> log;
  // Both slots are static and outlive the engine of a test, so a function left in one would carry
  // over into the next test unless it is cleared.
  static inline std::function<void(Vec3)> CircleAction;
  static inline std::function<int(std::string, int)> IntFuncInt;
  static inline int counter = 0;
  // The prefix in each result names the overload that ran, which lets the tests check the choice
  // from the text alone.
  static std::string Pick(int v) { return "int:" + std::to_string(v); }
  static std::string Pick(float v) { return "float:" + std::to_string(v); }
  static std::string Pick(const std::string& v) { return "string:" + v; }
  static std::string Pick(int a, int b) { return "two:" + std::to_string(a + b); }
  // A count of zero or less yields an empty text, or just "!" when loud. With the registered
  // defaults of 2 and false, Greet('a') gives "aa".
  static std::string Greet(const std::string& name, int times, bool loud) {
    std::string s;
    for (int i = 0; i < times; ++i) s += name;
    return loud ? s + "!" : s;
  }
  // Takes its argument by value, so the scaling touches only the copy and the caller's vector must
  // come out unchanged.
  static Vec3 Double(Vec3 v) {
    v.Scale(2);
    return v;
  }
  static void Fail(const std::string& why) { throw Engine::ArgumentError("host refuses: " + why); }
  // std::stoi throws when the text starts with no number or the number does not fit, and then
  // value is left as the caller had it. Text after the number is ignored, so "42x" parses as 42.
  // To scripts the reference becomes a field of the returned object.
  static bool TryParse(const std::string& text, int& value) {
    try {
      value = std::stoi(text);
      return true;
    } catch (...) {
      return false;
    }
  }
  static std::optional<std::string> Maybe(std::optional<std::string> s) {
    return s ? std::optional(*s + "?") : s;
  }
  // Works in 64 bits, so an argument above the 32-bit range shows whether the conversion cuts
  // numbers down on the way in or out.
  static int64_t Big(int64_t v) { return v * 2; }
  static Mode NextMode(Mode m) { return m == Mode::Walk ? Mode::Drive : Mode::Walk; }
  // Adds 1 to what the callback returned, so the result proves that the callback's value came back
  // to the host and not just that it ran.
  static int Apply(std::function<int(int)> f, int v) { return f(v) + 1; }
  // Captures n by value because the returned function is called after Adder has ended.
  static std::function<int(int)> Adder(int n) {
    return [n](int v) { return v + n; };
  }
};

// Scene objects: the world owns them, scripts see them through handles.
struct Thing {
  // World owns crates through pointers to Thing, so deleting one needs the virtual destructor. It
  // also makes the type polymorphic, so the real class behind a Thing pointer can be found at run
  // time.
  virtual ~Thing() = default;
  std::string name;
  int hits = 0;
  int Hit(int n) { return hits += n; }
};
struct Crate : Thing {
  int weight = 5;
};

// Holds a key instead of a pointer, so it can outlast its object without dangling. Key 0 stands
// for no object, since World hands out keys from 1.
struct Handle {
  uint64_t key = 0;
};

struct World {
  static inline std::map<uint64_t, std::unique_ptr<Thing>> things;
  // Grows with each added object and is not reset when the map is cleared, so a handle to a
  // destroyed object does not come to mean a newer one.
  static inline uint64_t next = 1;
  static Handle Add(std::unique_ptr<Thing> t) {
    uint64_t k = next++;
    things[k] = std::move(t);
    return {k};
  }
  static Handle Spawn(const std::string& name) {
    auto t = std::make_unique<Thing>();
    t->name = name;
    return Add(std::move(t));
  }
  static Handle SpawnCrate() { return Add(std::make_unique<Crate>()); }
  // Walks the map in key order, so among objects of the same name the one added first wins. With
  // no match it returns key 0, which scripts see as null.
  static Handle Find(const std::string& name) {
    for (auto& [k, t] : things) {
      if (t->name == name) return {k};
    }
    return {};
  }
  // Destroys the object but leaves existing handles with their key; a key that is not in the map
  // is ignored.
  static void Destroy(Handle h) { things.erase(h.key); }
  static bool Alive(Handle h) { return things.count(h.key) != 0; }
};

struct Counter {
  int value;
  explicit Counter(int start) : value(start) {}
  int Add(int n) { return value += n; }
};

// Bound nowhere: texts about it use its readable name.
struct Unbound {};

}  // namespace Demo

// Tells the binding layer how to turn a handle into a key and back, and how to reach its object.
// Resolve looks the key up in the map each time and gives null once the object is gone. The
// pointer it returns is owned by the map and is valid only until that entry is erased.
template <>
struct Engine::ScriptHandleTraits<Demo::Handle> {
  using Object = Demo::Thing;
  static uint64_t Key(const Demo::Handle& h) { return h.key; }
  static Demo::Handle FromKey(uint64_t k) { return {k}; }
  static Demo::Thing* Resolve(const Demo::Handle& h) {
    auto it = Demo::World::things.find(h.key);
    return it == Demo::World::things.end() ? nullptr : it->second.get();
  }
};

namespace Engine {
namespace {

using namespace Demo;

void RegisterDemo(ScriptRegistry& r) {
  r.Record<Vec3>("Engine.Vec3")
      .Field("x", &Vec3::x)
      .Field("y", &Vec3::y)
      .Field("z", &Vec3::z)
      .Constructor<>()
      .Constructor<float, float, float>(ScriptNames{"x", "y", "z"})
      .Method("Sum", &Vec3::Sum)
      .Method("Scale", &Vec3::Scale)
      .Property("magnitude2", [](const Vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; });
  r.Enum<Mode>("Demo.Mode").Value("Walk", Mode::Walk).Value("Drive", Mode::Drive);
  // Pick is overloaded, so each registration needs a cast to say which function's address is
  // meant. Defaults(2, false) covers the last two parameters of Greet and leaves name required.
  // The name "value" given for TryParse is also the field under which scripts read the out
  // parameter.
  r.Class<Calls>("Demo.Calls")
      .StaticMethod("Pick", static_cast<std::string (*)(int)>(&Calls::Pick))
      .StaticMethod("Pick", static_cast<std::string (*)(float)>(&Calls::Pick))
      .StaticMethod("Pick", static_cast<std::string (*)(const std::string&)>(&Calls::Pick))
      .StaticMethod("Pick", static_cast<std::string (*)(int, int)>(&Calls::Pick))
      .StaticMethod("Greet", &Calls::Greet, ScriptNames{"name", "times", "loud"}, Defaults(2, false))
      .StaticMethod("Double", &Calls::Double)
      .StaticMethod("Fail", &Calls::Fail)
      .StaticMethod("TryParse", &Calls::TryParse, ScriptNames{"text", "value"})
      .StaticMethod("Maybe", &Calls::Maybe)
      .StaticMethod("Big", &Calls::Big)
      .StaticMethod("NextMode", &Calls::NextMode)
      .StaticMethod("Apply", &Calls::Apply)
      .StaticMethod("Adder", &Calls::Adder)
      .StaticField("CircleAction", &Calls::CircleAction)
      .StaticField("IntFuncInt", &Calls::IntFuncInt)
      .StaticField("counter", &Calls::counter, ScriptAccess::ReadOnly);
  // The factory makes "new host.Engine.Thing('box')" run World::Spawn, so the object belongs to
  // the world and the script holds only a handle to it.
  r.Class<Thing>("Engine.Thing")
      .Factory(&World::Spawn)
      .Field("name", &Thing::name)
      .Field("hits", &Thing::hits, ScriptAccess::ReadOnly)
      .Method("Hit", &Thing::Hit)
      .StaticMethod("Find", &World::Find)
      .StaticMethod("Destroy", &World::Destroy)
      .StaticMethod("SpawnCrate", &World::SpawnCrate);
  // Registered with neither constructor nor factory, so scripts cannot create a crate with new and
  // get one only from SpawnCrate.
  r.Class<Crate>("Engine.Crate").Base<Thing>().Field("weight", &Crate::weight);
  r.Class<Counter>("Demo.Counter").Constructor<int>().Method("Add", &Counter::Add);
}

class ScriptBindingTest : public ::testing::Test {
 protected:
  ScriptBindingTest() {
    World::things.clear();
    Calls::CircleAction = nullptr;
    Calls::IntFuncInt = nullptr;
    RegisterDemo(registry);
    ScriptEngineOptions options;
    options.registry = &registry;
    engine = std::make_unique<ScriptEngine>(std::make_shared<DefaultScriptLoader>("."), options);
  }
  // The engine goes first, while the slots and objects its scripts used still exist. Whatever a
  // test left in the statics is dropped after that.
  ~ScriptBindingTest() override {
    engine.reset();
    Calls::CircleAction = nullptr;
    Calls::IntFuncInt = nullptr;
    World::things.clear();
  }
  // The second argument names the source, and this name turns up in script stacks, as in "at
  // caller (test:1)".
  std::string Text(std::string_view code) { return engine->Eval<std::string>(code, "test"); }

  LogCapture log;
  // Declared before the engine, which keeps a pointer to it, so that member destruction in reverse
  // order also ends the engine first.
  ScriptRegistry registry;
  std::unique_ptr<ScriptEngine> engine;
};

TEST_F(ScriptBindingTest, OverloadsPickByCountAndType) {
  struct Case {
    const char* call;
    const char* result;
  };
  // Script numbers have a single type, so the value decides: 2 is whole and goes to the int
  // overload, 2.5 has a fraction and goes to the float one. std::to_string prints six decimals,
  // hence "2.500000".
  const Case cases[] = {
      {"host.Demo.Calls.Pick(2)", "int:2"},
      {"host.Demo.Calls.Pick(2.5)", "float:2.500000"},
      {"host.Demo.Calls.Pick(-0.25)", "float:-0.250000"},
      {"host.Demo.Calls.Pick('hi')", "string:hi"},
      {"host.Demo.Calls.Pick(2, 3)", "two:5"},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(c.call), c.result) << c.call;
  EXPECT_NE(Text("try { host.Demo.Calls.Pick(true); } catch (e) { e.message }")
                .find("no overload of Demo.Calls.Pick"),
            std::string::npos);
}

TEST_F(ScriptBindingTest, DefaultArgumentsFillMissingOrUndefined) {
  EXPECT_EQ(Text("host.Demo.Calls.Greet('a')"), "aa");
  EXPECT_EQ(Text("host.Demo.Calls.Greet('a', 3)"), "aaa");
  // An undefined in the middle counts as missing, so times falls back to 2 while the later
  // argument is still used.
  EXPECT_EQ(Text("host.Demo.Calls.Greet('a', undefined, true)"), "aa!");
  EXPECT_EQ(Text("try { host.Demo.Calls.Greet(); } catch (e) { e.message }"),
            "Calls.Greet: argument 1 (name) is missing");
}

TEST_F(ScriptBindingTest, RecordsAreCopied) {
  engine->Eval(
      "var v = new host.Engine.Vec3(1, 2, 3);"
      "var d = host.Demo.Calls.Double(v);",
      "test");
  EXPECT_EQ(Text("[v.x, v.y, v.z, d.x, d.y, d.z].join()"), "1,2,3,2,4,6");
  EXPECT_TRUE(engine->Eval<bool>("d instanceof host.Engine.Vec3 && d !== v", "test"));
  EXPECT_DOUBLE_EQ(engine->Eval<double>("v.Sum()", "test"), 6);
  // A changing method writes back into the script object; properties compute on a copy.
  EXPECT_EQ(Text("v.Scale(10); [v.x, v.y, v.z].join()"), "10,20,30");
  // 1 + 4 + 4 = 9, computed by the registered lambda since Vec3 has no such field.
  EXPECT_DOUBLE_EQ(engine->Eval<double>("new host.Engine.Vec3(1, 2, 2).magnitude2", "test"), 9);
  // Plain literals convert too; missing fields keep their defaults.
  EXPECT_EQ(Text("var p = host.Demo.Calls.Double({x: 1, z: 4}); [p.x, p.y, p.z].join()"), "2,0,8");
  Vec3 back = engine->Eval<Vec3>("new host.Engine.Vec3(4, 5, 6)", "test");
  EXPECT_FLOAT_EQ(back.y, 5);
  EXPECT_NE(Text("try { host.Demo.Calls.Double({x: 'no'}); } catch (e) { e.message }").find("Engine.Vec3.x"),
            std::string::npos);
}

TEST_F(ScriptBindingTest, HostErrorsReachScriptsAsErrors) {
  EXPECT_EQ(Text("try { host.Demo.Calls.Fail('because'); 'none' } catch (e) { (e instanceof Error) + ' ' + "
                 "e.message }"),
            "true host refuses: because");
  // Of several overloads, the one that takes that many arguments explains the mismatch.
  EXPECT_EQ(Text("try { host.Demo.Calls.Pick(1, 'x'); } catch (e) { e.message }"),
            "Calls.Pick: argument 2: expected number, got string");
  EXPECT_NE(
      Text("try { host.Demo.Calls.Greet(5); } catch (e) { e.message }").find("expected a string, got number"),
      std::string::npos);
  // An uncaught one ends the evaluation as a script error for the host.
  EXPECT_THROW(engine->Eval("host.Demo.Calls.Fail('x')", "test"), ScriptError);
  // Its stack starts at the script's call, with no position in the host's own sources.
  try {
    engine->Eval("function caller() { host.Demo.Calls.Fail('x'); }\ncaller();", "test");
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.Stack(), "at caller (test:1)\nat eval (test:2)");
  }
}

TEST_F(ScriptBindingTest, ArgumentErrorsNameTheCallAndTheArgument) {
  engine->Eval("var t = new host.Engine.Thing('t');", "test");
  struct Case {
    const char* code;
    const char* message;
  };
  // The messages are compared whole. An argument's name appears in brackets only where the
  // registration gave names, so Greet has them and Apply has just the number. Assignments to a
  // slot or field name the member and no argument.
  const Case cases[] = {
      {"host.Demo.Calls.Greet(5)", "Calls.Greet: argument 1 (name): expected a string, got number"},
      {"host.Demo.Calls.Greet('a', 'b')", "Calls.Greet: argument 2 (times): expected a number, got string"},
      {"host.Demo.Calls.Greet('a', 1, 'x')",
       "Calls.Greet: argument 3 (loud): expected a boolean, got string"},
      {"host.Demo.Calls.Apply(5, 1)", "Calls.Apply: argument 1: expected a function, got number"},
      {"host.Demo.Calls.Double(7)", "Calls.Double: argument 1: expected a Engine.Vec3 value, got number"},
      {"new host.Engine.Vec3(1, 'y', 3)", "new Vec3: argument 2 (y): expected number, got string"},
      {"new host.Demo.Counter()", "new Counter: argument 1 is missing"},
      {"host.Demo.Calls.CircleAction = 3", "Calls.CircleAction: expected a function, got number"},
      {"t.name = 4", "Thing.name: expected a string, got number"},
  };
  for (const Case& c : cases) {
    // A call that wrongly succeeds yields 'no error', which matches none of the messages, so the
    // case fails instead of passing unnoticed.
    EXPECT_EQ(Text(std::string("try { ") + c.code + "; 'no error' } catch (e) { e.message }"), c.message)
        << c.code;
  }
}

TEST_F(ScriptBindingTest, NamesNestedInAClassExistAtRunTime) {
  ScriptRegistry nested;
  // The enum comes first, as a library may list it before its class.
  nested.Enum<Mode>("Demo.Calls.Kind").Value("Walk", Mode::Walk);
  nested.Class<Calls>("Demo.Calls").StaticMethod("Big", &Calls::Big);
  ScriptEngineOptions options;
  options.registry = &nested;
  // Declared after the registry it points to, so it is destroyed before it.
  ScriptEngine other(std::make_shared<DefaultScriptLoader>("."), options);
  EXPECT_EQ(other.Eval<std::string>("host.Demo.Calls.Kind.Walk + ':' + host.Demo.Calls.Big(2)", "test"),
            "0:4");
}

TEST_F(ScriptBindingTest, OutParametersOptionalTextEnumsAndLongs) {
  EXPECT_EQ(Text("var r = host.Demo.Calls.TryParse('42'); r.result + ':' + r.value"), "true:42");
  // The parse fails before anything is assigned, so value still reads 0.
  EXPECT_EQ(Text("var r = host.Demo.Calls.TryParse('x'); r.result + ':' + r.value"), "false:0");
  EXPECT_EQ(Text("host.Demo.Calls.Maybe('a')"), "a?");
  EXPECT_TRUE(engine->Eval<bool>("host.Demo.Calls.Maybe(null) === null", "test"));
  // 4000000000 does not fit in 32 bits, and its double is still small enough to be held exactly by
  // a double.
  EXPECT_DOUBLE_EQ(engine->Eval<double>("host.Demo.Calls.Big(4000000000)", "test"), 8000000000.0);
  EXPECT_EQ(engine->Eval<int>("host.Demo.Calls.NextMode(host.Demo.Mode.Walk)", "test"), 3);
  // The enum object also maps numbers back to names.
  EXPECT_EQ(Text("host.Demo.Mode[3]"), "Drive");
}

TEST_F(ScriptBindingTest, CallbacksAndDelegateSlots) {
  // The script function returns 40 and Apply adds 1.
  EXPECT_EQ(engine->Eval<int>("host.Demo.Calls.Apply(function (v) { return v * 10; }, 4)", "test"), 41);
  EXPECT_EQ(engine->Eval<int>("host.Demo.Calls.Adder(5)(1)", "test"), 6);
  engine->Eval(
      "var seen = [];"
      "var fn = function (p) { seen.push(p.x + p.y + p.z); };"
      "host.Demo.Calls.CircleAction = fn;"
      "host.Demo.Calls.IntFuncInt = function (k, v) { return k.length * v; };",
      "test");
  ASSERT_TRUE(Calls::CircleAction);
  // The host calls the slot, which runs the script's function with the vector as a script object:
  // 1 + 2 + 3 = 6 is pushed to seen.
  Calls::CircleAction(Vec3(1, 2, 3));
  EXPECT_EQ(Text("seen.join()"), "6");
  EXPECT_EQ(Calls::IntFuncInt("abc", 2), 6);
  // Reading a slot gives back the very function the script stored, not a new wrapper around it.
  EXPECT_TRUE(engine->Eval<bool>("host.Demo.Calls.CircleAction === fn", "test"));
  engine->Eval("host.Demo.Calls.CircleAction = null", "test");
  EXPECT_FALSE(Calls::CircleAction);
  // Slots named by bindings need no declared shape.
  EXPECT_TRUE(engine->DeclaredShapes().empty());
  // Read-only static.
  EXPECT_NE(Text("try { host.Demo.Calls.counter = 3; } catch (e) { e.message }").find("read-only"),
            std::string::npos);
  // A slot a script wrote is cleared with the script's engine; a host function written
  // after it stays.
  engine->Eval("host.Demo.Calls.IntFuncInt = function () { return 1; }", "test");
  engine->Eval("host.Demo.Calls.CircleAction = function () {}", "test");
  Calls::CircleAction = [](Vec3) {};
  engine->Dispose();
  EXPECT_FALSE(Calls::IntFuncInt);
  EXPECT_TRUE(Calls::CircleAction);
  EXPECT_FALSE(log.Contains(LogType::Warning, "disposed"));
  Calls::CircleAction = nullptr;
}

TEST_F(ScriptBindingTest, ADelegateHeldPastItsEngineDoesNothingAndLogs) {
  engine->Eval("host.Demo.Calls.IntFuncInt = function () { return 1; }", "test");
  // Disposing the engine clears the slot itself, so a copy is taken first to have something left
  // to call.
  std::function<int(std::string, int)> kept = Calls::IntFuncInt;
  engine->Dispose();
  // With no engine to run the function, the call returns the int default of 0 instead of the
  // script's 1, and logs the warning checked next.
  EXPECT_EQ(kept("x", 1), 0);
  EXPECT_TRUE(log.Contains(LogType::Warning, "disposed"));
}

TEST_F(ScriptBindingTest, HandlesKeepOneWrapperAndDestroyedObjectsReadAsNull) {
  // The constructor and Find return equal keys, and the engine answers the same key with the same
  // wrapper, so a and b can be compared with ===.
  engine->Eval("var a = new host.Engine.Thing('box'); var b = host.Engine.Thing.Find('box');", "test");
  EXPECT_TRUE(engine->Eval<bool>("a === b && a.name === 'box'", "test"));
  // Both names reach one C++ object, so the hits add up: 2, then 5.
  EXPECT_EQ(engine->Eval<int>("a.Hit(2); b.Hit(3)", "test"), 5);
  EXPECT_EQ(engine->Eval<int>("a.hits", "test"), 5);
  EXPECT_NE(Text("try { a.hits = 1; } catch (e) { e.message }").find("read-only"), std::string::npos);
  engine->Eval("a.name = 'crate box'", "test");
  // The fixture emptied the map, so the first entry is the one object this test made.
  EXPECT_EQ(World::things.begin()->second->name, "crate box");

  engine->Eval("host.Engine.Thing.Destroy(a)", "test");
  EXPECT_TRUE(World::things.empty());
  EXPECT_TRUE(engine->Eval<bool>("host.Engine.Thing.Find('crate box') === null", "test"));
  EXPECT_NE(Text("try { a.Hit(1); } catch (e) { e.message }").find("has been destroyed"), std::string::npos);
  // The old handle still crosses with its identity, so the host can tell it is gone.
  Handle h = engine->Eval<Handle>("a", "test");
  EXPECT_NE(h.key, 0u);
  EXPECT_FALSE(World::Alive(h));
}

TEST_F(ScriptBindingTest, DerivedObjectsGetTheirOwnClass) {
  engine->Eval("var c = host.Engine.Thing.SpawnCrate();", "test");
  // SpawnCrate returns the same plain Handle type as Spawn, so the class must come from the object
  // behind it and not from the declared return type.
  EXPECT_TRUE(engine->Eval<bool>("c instanceof host.Engine.Crate && c instanceof host.Engine.Thing", "test"));
  // Hit comes from the base class and returns 4; weight is the crate's own field and starts at 5.
  EXPECT_EQ(engine->Eval<int>("c.Hit(4) + c.weight", "test"), 9);
  EXPECT_NE(Text("try { new host.Engine.Crate(); } catch (e) { e.message }").find("cannot be created"),
            std::string::npos);
}

TEST_F(ScriptBindingTest, ScriptConstructedInstances) {
  // The instance keeps its value between calls: 10, then 15, then 16, and Eval returns the last
  // expression.
  EXPECT_EQ(engine->Eval<int>("var k = new host.Demo.Counter(10); k.Add(5); k.Add(1)", "test"), 16);
  EXPECT_NE(Text("try { host.Demo.Counter(1); } catch (e) { e.message }").find("with new"),
            std::string::npos);
  // Borrowing the method for a plain object must raise a script error, because there is no Counter
  // behind it to work on.
  EXPECT_NE(
      Text("try { host.Demo.Counter.prototype.Add.call({}, 1); } catch (e) { e.message }").find("needs a"),
      std::string::npos);
}

TEST_F(ScriptBindingTest, DeclarationFileListsNamespacesClassesAndTypes) {
  std::string dts = Script::Declarations(registry);
  const char* expected[] = {
      "declare namespace host {",
      "namespace Demo {",
      // A class scripts do not construct: an interface and a function that cannot be called,
      // whose namespace holds the statics.
      "interface Calls {",
      "function Calls(hostOnly: never): never;",
      "const prototype: host.Demo.Calls;",
      "function Pick(arg0: number): string;",
      "function Pick(arg0: string): string;",
      "/** Whole numbers: times (a fraction is cut off). */",
      "function Greet(name: string, times?: number, loud?: boolean): string;",
      "function TryParse(text: string): { result: boolean; value: number; };",
      "function Maybe(arg0: string | null): string | null;",
      "let CircleAction: ((arg0: host.Engine.Vec3) => void) | null;",
      "const counter: number;",
      "enum Mode { Walk = 0, Drive = 3 }",
      "interface Crate extends host.Engine.Thing {",
      // A constructable one: construct signatures, and one more that refuses `extends`.
      "interface Vec3 {",
      "const Vec3: {",
      "new (x: number, y: number, z: number): host.Engine.Vec3;",
      "new (hostOnly: never): never;",
      "x: number;",
      "readonly magnitude2: number;",
      "Find(arg0: string): host.Engine.Thing | null;",
      "Hit(arg0: number): number;",
      "readonly hits: number;",
      "declare var Promise: PromiseConstructor;",
  };
  // Looks for each text anywhere in the output, so neither their order nor the namespace around
  // them is checked. The whole output is printed on a failure.
  for (const char* line : expected) EXPECT_NE(dts.find(line), std::string::npos) << line << "\n" << dts;
  // Generating twice from one registry must give identical text.
  EXPECT_EQ(dts, Script::Declarations(registry));
  // The int and float forms read the same, so they are declared once.
  const std::string pick = "function Pick(arg0: number): string;";
  // Searches again from one character past the first match, so it fails on a second copy. That
  // there is a first one is checked by the list above.
  EXPECT_EQ(dts.find(pick, dts.find(pick) + 1), std::string::npos);
}

TEST(ScriptTypeNamesTest, TextsNameUnregisteredTypesReadably) {
  ScriptRegistry registry;
  // Neither function can work from a script, as Unbound is not registered: Take fails on its
  // argument and Give on its result.
  registry.Class<Calls>("Demo.Calls").StaticMethod("Take", [](Unbound*) {}).StaticMethod("Give", [] {
    return std::make_shared<Unbound>();
  });
  auto engine = MakeTestScriptEngine(registry, [] { return 0.0; });
  for (const char* call : {"host.Demo.Calls.Take({})", "host.Demo.Calls.Give()"}) {
    SCOPED_TRACE(call);
    std::string message =
        engine->Eval<std::string>(std::string("try { ") + call + "; '' } catch (e) { e.message }", "test");
    EXPECT_NE(message.find("Demo::Unbound"), std::string::npos) << message;
    // "N4Demo" is how a mangled name in the Itanium C++ ABI starts for a type in this namespace,
    // so finding it would mean that the raw compiler name leaked into the message.
    EXPECT_EQ(message.find("N4Demo"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace Engine

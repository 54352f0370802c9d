/*
 * Drives host tasks through a script engine: scripts call static methods of a registered class,
 * receive promises and leave what they saw in script globals, which the tests read back with Eval.
 * The fixture makes new task sources for each test, registers the crossing types and builds the
 * engine over that registry. The timing tests complete a source by hand, check that the script has
 * seen nothing, run a frame and check again. Others cover failed tasks, a task with no source, a
 * disposed engine and the printed declarations.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/engine/errors.h"
#include "platform/engine/game_object.h"
#include "platform/engine/task.h"
#include "platform/engine/test_world.h"
#include "platform/script/script_declarations.h"
#include "platform/script/script_engine.h"
#include "platform/script/script_registry.h"

// Host tasks handed to scripts: each static member returns the task of a source the test
// completes by hand, so frames decide exactly when a script sees the outcome.
namespace Jobs {

struct Point {
  float x = 0, y = 0;
};

// The sources are static so that the capture-free lambdas registered in the fixture and the test
// bodies reach the same ones.
struct Sources {
  static inline std::unique_ptr<Engine::TaskCompletionSource<bool>> flag;
  static inline std::unique_ptr<Engine::TaskCompletionSource<int>> count;
  static inline std::unique_ptr<Engine::TaskCompletionSource<double>> ratio;
  static inline std::unique_ptr<Engine::TaskCompletionSource<std::string>> text;
  static inline std::unique_ptr<Engine::TaskCompletionSource<Point>> point;
  static inline std::unique_ptr<Engine::TaskCompletionSource<Engine::Ref<Engine::GameObject>>> object;
  // Replacing the sources keeps a task completed or faulted in one test from reaching the next.
  static void Reset() {
    flag = std::make_unique<Engine::TaskCompletionSource<bool>>();
    count = std::make_unique<Engine::TaskCompletionSource<int>>();
    ratio = std::make_unique<Engine::TaskCompletionSource<double>>();
    text = std::make_unique<Engine::TaskCompletionSource<std::string>>();
    point = std::make_unique<Engine::TaskCompletionSource<Point>>();
    object = std::make_unique<Engine::TaskCompletionSource<Engine::Ref<Engine::GameObject>>>();
  }
};

}  // namespace Jobs

namespace Engine {
namespace {

using Jobs::Point;
using Jobs::Sources;

class NoFiles : public ScriptLoader {
 public:
  bool FileExists(const std::string&) override { return false; }
  std::string ReadFile(const std::string& path, std::string&) override { throw IOError("no file " + path); }
};

class ScriptTaskTest : public ::testing::Test {
 protected:
  ScriptTaskTest() {
    Sources::Reset();
    // Point must be registered as a record and GameObject as a class, because their conversions
    // throw InvalidOperationError for an unregistered type.
    registry.Record<Point>("Jobs.Point").Field("x", &Point::x).Field("y", &Point::y);
    registry.Class<GameObject>("Engine.GameObject").Property("name", [](GameObject* go) {
      return go->name();
    });
    // The source lambdas look up their source when the script calls, so they follow Reset. Done
    // returns a task that is complete from the start, and Nothing returns one without a source.
    registry.Class<Sources>("Jobs.Sources")
        .StaticMethod("Flag", [] { return Sources::flag->task(); })
        .StaticMethod("Count", [] { return Sources::count->task(); })
        .StaticMethod("Ratio", [] { return Sources::ratio->task(); })
        .StaticMethod("Text", [] { return Sources::text->task(); })
        .StaticMethod("Point", [] { return Sources::point->task(); })
        .StaticMethod("Object", [] { return Sources::object->task(); })
        .StaticMethod(
            "Done", [](int v) { return Task<int>::FromResult(v); }, ScriptNames{"value"})
        .StaticMethod("Nothing", [] { return Task<int>(); });
    ScriptEngineOptions options;
    // The clock stands still at 0, so no result depends on real time.
    options.realtime = [] { return 0.0; };
    options.registry = &registry;
    engine = std::make_unique<ScriptEngine>(std::make_shared<NoFiles>(), options);
  }
  // This body runs before the members are destroyed, so the fixture drops its sources while the
  // engine still exists; continuations of pending tasks hold script values of that engine.
  ~ScriptTaskTest() override { Sources::Reset(); }

  // One frame (which delivers completed tasks), then the engine's tick, as the boot does.
  void Frame() {
    // The order matters: ticking first would run the engine before this frame's outcomes had been
    // delivered.
    world.Step();
    engine->Tick();
  }
  std::string Text(std::string_view code) { return engine->Eval<std::string>(code, "test"); }

  // Members are destroyed in reverse order, so the engine goes before the registry it points to.
  TestWorld world;
  ScriptRegistry registry;
  std::unique_ptr<ScriptEngine> engine;
};

TEST_F(ScriptTaskTest, CompletedTaskResolvesThePromiseWithTheConvertedValueInALaterFrame) {
  // record() appends the value as JSON, so the result shows its type as well: text arrives in
  // quotes and a bool as true, not 1. The point and the object have their own reactions, which
  // test instanceof and the name property.
  engine->Eval(
      "var seen = [];"
      "function record(name) { return function (v) { seen.push(name + '=' + JSON.stringify(v)); }; }"
      "var p = host.Jobs.Sources.Flag();"
      "var isPromise = p instanceof Promise;"
      "p.then(record('flag'));"
      "host.Jobs.Sources.Count().then(record('count'));"
      "host.Jobs.Sources.Ratio().then(record('ratio'));"
      "host.Jobs.Sources.Text().then(record('text'));"
      "host.Jobs.Sources.Point().then(function (v) { seen.push('point=' + (v instanceof host.Jobs.Point) + "
      "',' + v.x + ',' + v.y); });"
      "host.Jobs.Sources.Object().then(function (v) { seen.push('object=' + v.name); });",
      "test");
  EXPECT_TRUE(engine->Eval<bool>("isPromise", "test"));
  Frame();
  EXPECT_EQ(Text("seen.join(';')"), "");  // nothing completed yet

  // The sources complete in the order in which the script attached its reactions, so the expected
  // string does not tell which of the two orders delivery follows.
  Sources::flag->SetResult(true);
  Sources::count->SetResult(42);
  Sources::ratio->SetResult(0.25);
  // The last character takes four bytes in UTF-8 and crosses as a surrogate pair; it must come
  // back as the same four bytes.
  Sources::text->SetResult("caf\xc3\xa9 \xf0\x9f\x9a\x97");
  Sources::point->SetResult(Point{1.5f, -2});
  Sources::object->SetResult(Ref<GameObject>(GameObject::Create("Pump")));
  engine->Tick();
  EXPECT_EQ(Text("seen.join(';')"), "");  // completion reaches scripts only in a later frame

  Frame();
  EXPECT_EQ(
      Text("seen.join(';')"),
      "flag=true;count=42;ratio=0.25;text=\"caf\xc3\xa9 \xf0\x9f\x9a\x97\";point=true,1.5,-2;object=Pump");
}

TEST_F(ScriptTaskTest, TaskCompletedOnAWorkerThreadResolvesOnTheMainThread) {
  engine->Eval("var got = -1; host.Jobs.Sources.Count().then(function (v) { got = v; });", "test");
  // After the join the result is certainly set, so the -1 below shows that completion alone runs
  // no script code. Script values may be used only on their engine's thread.
  std::thread worker([] { Sources::count->SetResult(7); });
  worker.join();
  EXPECT_EQ(engine->Eval<int>("got", "test"), -1);
  Frame();
  EXPECT_EQ(engine->Eval<int>("got", "test"), 7);
}

TEST_F(ScriptTaskTest, AlreadyCompletedTaskStillResolvesInALaterFrame) {
  engine->Eval("var got = -1; host.Jobs.Sources.Done(5).then(function (v) { got = v; });", "test");
  // The task was complete before its continuation was attached, yet neither the call nor a bare
  // tick may deliver the 5.
  engine->Tick();
  EXPECT_EQ(engine->Eval<int>("got", "test"), -1);
  Frame();
  EXPECT_EQ(engine->Eval<int>("got", "test"), 5);
}

TEST_F(ScriptTaskTest, FaultedTaskRejectsWithAnErrorCarryingTheHostMessage) {
  engine->Eval(
      "var why = '';"
      "host.Jobs.Sources.Text().then(function () { why = 'resolved'; }, function (e) {"
      "  why = (e instanceof Error) + ' ' + e.message; });"
      "var other = '';"
      "host.Jobs.Sources.Count()['catch'](function (e) { other = e.message; });",
      "test");
  // FaultMessage takes what() from a std::exception and falls back to a fixed text for anything
  // else, such as the int below.
  Sources::text->SetException(std::make_exception_ptr(IOError("the asset \xe9\x85\x8d is missing")));
  Sources::count->SetException(std::make_exception_ptr(42));  // not an exception class
  Frame();
  EXPECT_EQ(Text("why"), "true the asset \xe9\x85\x8d is missing");
  EXPECT_EQ(Text("other"), "the host task failed");
}

TEST_F(ScriptTaskTest, UnhandledRejectionIsLoggedLikeAnyPromise) {
  // The script drops the promise, so no reaction handles the rejection.
  engine->Eval("host.Jobs.Sources.Flag();", "test");
  Sources::flag->SetException(std::make_exception_ptr(InvalidOperationError("no start")));
  Frame();
  EXPECT_TRUE(world.log().Contains("Unhandled promise rejection: Error: no start"));
}

TEST_F(ScriptTaskTest, TaskWithoutASourceRaisesAScriptError) {
  // Converting an invalid task throws before a promise is made, and the script can catch that
  // error. Without a throw the code would yield 'none', and the search would fail.
  EXPECT_NE(Text("try { host.Jobs.Sources.Nothing(); 'none' } catch (e) { e.message }").find("no source"),
            std::string::npos);
}

TEST_F(ScriptTaskTest, TaskCompletedAfterDisposeSettlesNothing) {
  engine->Eval(
      "host.Jobs.Sources.Count().then(function () { throw new Error('must not run'); });"
      "host.Jobs.Sources.Text().then(null, function () { throw new Error('must not run'); });",
      "test");
  engine->Dispose();
  // One success and one failure arrive after disposal, so both outcomes are tried.
  Sources::count->SetResult(1);
  Sources::text->SetException(std::make_exception_ptr(IOError("late")));
  world.Step(2);
  engine->Tick();
  EXPECT_TRUE(engine->IsDisposed());
  EXPECT_FALSE(world.log().Contains("must not run"));
  // Calling a value of a disposed engine is logged, so the continuation has to check resolve
  // before it settles anything.
  EXPECT_FALSE(world.log().Contains("disposed"));
}

TEST_F(ScriptTaskTest, DeclarationsPrintPromisesOfTheConvertedType) {
  std::string dts = Script::Declarations(registry);
  // The handle type gains "| null" because an empty or destroyed object is pushed as null; the
  // record does not.
  const char* expected[] = {
      "function Flag(): Promise<boolean>;",
      "function Count(): Promise<number>;",
      "function Text(): Promise<string>;",
      "function Point(): Promise<host.Jobs.Point>;",
      "function Object(): Promise<host.Engine.GameObject | null>;",
      "function Done(value: number): Promise<number>;",
  };
  for (const char* line : expected) EXPECT_NE(dts.find(line), std::string::npos) << line << "\n" << dts;
}

}  // namespace
}  // namespace Engine

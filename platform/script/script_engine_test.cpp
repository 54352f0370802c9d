/*
 * Exercises the script engine from the outside: module loading, error texts, timers, promises,
 * text conversion, delegates, the debugger handshake and the fuzz budget. Most tests share a
 * fixture whose modules live in a map and whose clock is a plain number, so a test moves time by
 * setting it and then calling Tick. Script results come back through Eval, and errors that do not
 * reach the caller are checked in the captured log. The debugger tests use real loopback sockets
 * with a client on a second thread.
 */
#include "platform/script/script_engine.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "platform/engine/log.h"
#include "platform/script/script_call_site.h"
#include "platform/script/script_debugger.h"
#include "platform/script/script_registry.h"

namespace Engine {
namespace {

// Serves modules from memory and records each read, which lets a test see whether the module cache
// was used. The "/scripts/" prefix makes debug paths differ from module ids, so a test can tell
// which of them an error shows.
class MapLoader : public ScriptLoader {
 public:
  std::map<std::string, std::string> files;
  std::vector<std::string> reads;
  bool FileExists(const std::string& path) override { return files.count(path) != 0; }
  std::string ReadFile(const std::string& path, std::string& debugPath) override {
    reads.push_back(path);
    debugPath = "/scripts/" + path;
    auto it = files.find(path);
    if (it == files.end()) throw IOError("no file " + path);
    return it->second;
  }
};

// The engine is declared last and so destroyed first, while the clock, the registry and the log
// capture it may still use exist.
class ScriptEngineTest : public ::testing::Test {
 protected:
  ScriptEngineTest() {
    loader = std::make_shared<MapLoader>();
    ScriptEngineOptions options;
    // The clock reads the member on each call, so assigning now takes effect at the next tick or
    // setTimeout.
    options.realtime = [this] { return now; };
    options.registry = &registry;
    engine = std::make_unique<ScriptEngine>(loader, options);
  }
  // The chunk name "test" is what stacks and compile errors show for code run this way.
  std::string Text(std::string_view code) { return engine->Eval<std::string>(code, "test"); }

  // In seconds, while the delays in the scripts are in milliseconds.
  double now = 0;
  ScriptRegistry registry;
  std::shared_ptr<MapLoader> loader;
  LogCapture log;
  std::unique_ptr<ScriptEngine> engine;
};

TEST_F(ScriptEngineTest, RequireResolvesBundleNestedAndRelativeModules) {
  loader->files["bundle.js"] =
      "var a = require('ui/panel'); exports.value = a.name + ':' + require('./util.js').x;";
  loader->files["ui/panel.js"] = "exports.name = 'panel' + require('../util').x + require('./deep/leaf').y;";
  loader->files["ui/deep/leaf.js"] = "exports.y = 'L';";
  loader->files["util.js"] = "exports.x = 7;";
  // panel.js joins 'panel', 7 from "../util" and 'L' from "./deep/leaf" into "panel7L"; the bundle
  // adds ':' and the 7 it reads itself.
  EXPECT_EQ(Text("require('bundle').value"), "panel7L:7");
  // Each module is read once: the cache answers later requires.
  EXPECT_EQ(std::count(loader->reads.begin(), loader->reads.end(), "util.js"), 1);
  // Two spellings of one module must yield the very same object, not just equal ones.
  EXPECT_TRUE(engine->Eval<bool>("require('util') === require('./util.js')", "test"));
}

TEST_F(ScriptEngineTest, RequireCyclesSeePartialExports) {
  loader->files["a.js"] =
      "exports.early = 1; var b = require('b'); exports.fromB = b.sawA; exports.late = 2;";
  loader->files["b.js"] = "var a = require('a'); exports.sawA = a.early + ':' + a.late;";
  // a.js sets early and then requires b.js, which gets a's unfinished exports back: early is 1 and
  // late does not exist yet. Hence "1:undefined".
  EXPECT_EQ(Text("String(require('a').fromB)"), "1:undefined");
  // Once the cycle has ended, a.js has run to its end and late is there.
  EXPECT_EQ(engine->Eval<int>("require('a').late", "test"), 2);
}

TEST_F(ScriptEngineTest, RequireErrors) {
  loader->files["bad.js"] = "throw new Error('boom in module');";
  loader->files["syntax.js"] = "var = ;";
  struct Case {
    const char* id;
    const char* message;
  };
  // The first six ids fail before any module code exists; "bad" fails while running and "syntax"
  // while compiling.
  const Case cases[] = {
      {"missing", "Cannot find module 'missing'"},
      {"../outside", "leaves the script root"},
      {"a/../../outside", "leaves the script root"},
      {"/etc/passwd", "absolute"},
      {"C:/x", "absolute"},
      {"", "needs a module id"},
      {"bad", "boom in module"},
      {"syntax", "SyntaxError"},
  };
  for (const auto& c : cases) {
    // The script itself catches the error, which shows that a failed require is an ordinary script
    // exception. String(e) puts the error's class name in front, as the "SyntaxError" case needs.
    std::string code =
        std::string("var r; try { require('") + c.id + "'); r = 'no error'; } catch (e) { r = String(e); } r";
    EXPECT_NE(Text(code).find(c.message), std::string::npos) << c.id << " gave " << Text(code);
  }
  // A failed module is not cached: it loads again once fixed.
  loader->files["bad.js"] = "exports.ok = true;";
  // Works only if the failed run took the module out of the cache; otherwise this would get the
  // empty exports of the first try.
  EXPECT_TRUE(engine->Eval<bool>("require('bad').ok", "test"));
}

TEST_F(ScriptEngineTest, EvalErrorCarriesChunkAndModuleNamesInStack) {
  loader->files["lib.js"] = "exports.fail = function () { throw new Error('deep'); };";
  try {
    // The error crosses two files, so its stack must name both the chunk and the module's debug
    // path.
    engine->Eval("function outer() { require('lib').fail(); }\nouter();", "chunk");
    FAIL() << "no error";
  } catch (const ScriptError& e) {
    EXPECT_NE(std::string(e.what()).find("deep"), std::string::npos) << e.what();
    EXPECT_NE(e.Stack().find("chunk"), std::string::npos) << e.Stack();
    EXPECT_NE(e.Stack().find("/scripts/lib.js"), std::string::npos) << e.Stack();
  }
}

TEST_F(ScriptEngineTest, CompileErrorsNameTheFile) {
  loader->files["syntax.js"] = "var ok = 1;\nvar = ;";
  // The bad statement is on the file's second line and is reported there, so the function wrapper
  // around a module must not add a line before its code.
  EXPECT_EQ(Text("try { require('syntax'); } catch (e) { String(e) }"),
            "SyntaxError: invalid variable declaration (line 2) in /scripts/syntax.js");
  try {
    engine->Eval("var x = 1;\n  (;", "chunk");
    FAIL() << "no error";
  } catch (const ScriptError& e) {
    // An exact comparison: the line is counted within the chunk and the chunk name is added at the
    // end.
    EXPECT_STREQ(e.what(), "SyntaxError: empty expression not allowed (line 2, end of input) in chunk");
  }
}

TEST_F(ScriptEngineTest, LoggedErrorsNameTheCallingSiteAndCarryTheStack) {
  // A delegate type must be declared on the engine before a script function can be converted to
  // it.
  engine->DeclareShape<void()>();
  loader->files["lib.js"] = "exports.deep = function deep() {\n  throw new Error('deep fault');\n};";
  auto update = engine->Eval<Delegate<void()>>(
      "var lib = require('lib');\n"
      "(function update() { lib.deep(); })",
      "bundle");
  {
    ScriptCallSite site("in JsUpdate");
    update();
  }
  LogLine line = log.Lines().back();
  EXPECT_EQ(line.type, LogType::Exception);
  // The call site's text is added in brackets after the script's own message.
  EXPECT_EQ(line.text, "Error: deep fault (in JsUpdate)");
  // The logged stack holds just function, file and line for the two script functions, innermost
  // first.
  EXPECT_EQ(line.stackTrace, "at deep (/scripts/lib.js:2)\nat update (bundle:2)");

  // A delegate that the script calls in turn is not the outer site's: it goes unnamed.
  auto inner = engine->Eval<Delegate<void()>>("(function inner() { throw new Error('inner'); })", "bundle");
  auto outer = engine->Eval<Delegate<void()>>("(function outer() { callInner(); })", "bundle");
  ScriptCallSite site("in a queued action");
  std::string innerText;
  {
    // The nearest site wins while it is in scope. When it ends, the outer "in a queued action"
    // applies again, as the next call shows.
    ScriptCallSite name("in an observer of ", "coins");
    inner();
  }
  EXPECT_EQ(log.Lines().back().text, "Error: inner (in an observer of coins)");
  outer();  // callInner is not defined: the outer call fails under its own site
  EXPECT_EQ(log.Lines().back().text, "ReferenceError: identifier 'callInner' undefined (in a queued action)");

  // lib is still visible here because the earlier Eval declared it as a global variable.
  engine->Eval("setTimeout(function () { lib.deep(); }, 0); setInterval(function () { null.x; }, 10);",
               "bundle");
  // Both timers are due by now, at 0 and 0.01 seconds. The first one throws and the second must
  // still run in the same tick.
  now = 1;
  engine->Tick();
  EXPECT_TRUE(log.Contains(LogType::Exception, "Error: deep fault (in a setTimeout callback)"));
  EXPECT_TRUE(log.Contains(LogType::Exception, "(in a setInterval callback)"));
}

TEST_F(ScriptEngineTest, BuiltinModulesHaveAPrefixNoModulePathReaches) {
  // A game folder named like the engine's prefix is an ordinary folder.
  loader->files["roadnest/promise.js"] = "exports.mine = true;";
  loader->files["ui/util.js"] = "exports.up = require('../roadnest/promise').mine;";
  EXPECT_TRUE(engine->Eval<bool>("require('roadnest/promise').mine && require('ui/util').up", "test"));
  EXPECT_TRUE(engine->Eval<bool>("typeof require('roadnest:/promise.js').all === 'function'", "test"));
  // The first two have a ':' but do not start with the prefix, so they fail as paths; the third
  // has the prefix but names no built-in module.
  for (const char* id : {"./roadnest:/promise.js", "ui/roadnest:/promise", "roadnest:/none.js"}) {
    std::string code = std::string("try { require('") + id + "'); 'loaded' } catch (e) { e.message }";
    EXPECT_NE(Text(code), "loaded") << id;
  }
}

TEST_F(ScriptEngineTest, PromiseJobsRunInTickBeforeTimers) {
  engine->Eval(
      "var order = [];"
      "setTimeout(function () { order.push('timer'); Promise.resolve().then(function () { order.push('job "
      "after timer'); }); }, 0);"
      "Promise.resolve(1).then(function (v) { order.push('job' + v); return v + 1; })"
      "  .then(function (v) { order.push('job' + v); });"
      "order.push('sync');",
      "test");
  // Nothing but the plain code has run yet: jobs wait for a tick even when their promise is
  // already resolved.
  EXPECT_EQ(Text("order.join(',')"), "sync");
  engine->Tick();
  // job2 is queued by job1 and still runs before the timer, so one run of the jobs goes on until
  // none are left. The job queued by the timer runs in the same tick, straight after it.
  EXPECT_EQ(Text("order.join(',')"), "sync,job1,job2,timer,job after timer");
}

TEST_F(ScriptEngineTest, PromiseCombinatorsAndRejection) {
  engine->Eval(
      "var out = [];"
      "Promise.all([1, Promise.resolve(2), new Promise(function (r) { r(3); })]).then(function (v) { "
      "out.push(v.join('+')); });"
      "Promise.reject(new Error('no')).catch(function (e) { out.push('caught ' + e.message); });"
      "new Promise(function () { throw new Error('thrown'); }).then(null, function (e) { "
      "out.push(e.message); });"
      "Promise.race([new Promise(function () {}), Promise.resolve('fast')]).then(function (v) { out.push(v); "
      "});",
      "test");
  engine->Tick();
  // Sorted because the test does not fix the order in which separate promises settle. The race
  // includes a promise that never settles, which must not hold back 'fast'.
  EXPECT_EQ(Text("out.sort().join('|')"), "1+2+3|caught no|fast|thrown");
  engine->Eval("Promise.reject(new Error('nobody listens'));", "test");
  engine->Tick();
  // A rejection without a handler is reported by the tick, not by the Eval that caused it.
  EXPECT_TRUE(log.Contains(LogType::Exception, "Unhandled promise rejection: Error: nobody listens"));
  // The stack is that of the place where the Error was made, not of the tick that logs it.
  EXPECT_EQ(log.Lines().back().stackTrace, "at eval (test:1)");
}

TEST_F(ScriptEngineTest, TimersFollowTheInjectedRealTime) {
  engine->Eval(
      "var fired = [];"
      "setTimeout(function () { fired.push('b'); }, 200);"
      "setTimeout(function (x) { fired.push(x); }, 100, 'a');"
      "var cancelled = setTimeout(function () { fired.push('never'); }, 50);"
      "clearTimeout(cancelled);"
      "var n = 0; var iv = setInterval(function () { if (++n === 3) clearInterval(iv); }, 100);",
      "test");
  // The clock is still at 0, so no timer is due.
  engine->Tick();
  EXPECT_EQ(Text("fired.join()"), "");
  now = 0.1;
  engine->Tick();
  // The extra argument of setTimeout reaches the callback as x. The 50 ms timer is past its time
  // too but was cleared.
  EXPECT_EQ(Text("fired.join()"), "a");
  now = 0.25;
  engine->Tick();
  // At 0.25 the 200 ms timer is due, and the interval runs for the second time.
  EXPECT_EQ(Text("fired.join()"), "a,b");
  now = 0.3;
  engine->Tick();
  // The third run falls in this tick: as doubles, 0.2 + 0.1 is slightly more than 0.3, so the tick
  // at 0.3 came just too early.
  now = 10;
  engine->Tick();
  EXPECT_EQ(engine->Eval<int>("n", "test"), 3);
  // The interval cleared itself from inside its own callback and must not be put back afterwards.
  EXPECT_EQ(engine->PendingTimers(), 0u);
}

TEST_F(ScriptEngineTest, ConsoleWritesToTheEngineLog) {
  engine->Eval("console.log('hello', 1, {a: 2}); console.warn('careful'); console.error('bad');", "test");
  // Arguments are joined by spaces and objects are written as JSON.
  EXPECT_TRUE(log.Contains(LogType::Log, "hello 1 {\"a\":2}"));
  EXPECT_TRUE(log.Contains(LogType::Warning, "careful"));
  EXPECT_TRUE(log.Contains(LogType::Error, "bad"));
}

TEST_F(ScriptEngineTest, TextOutsideTheBmpCrossesBothWays) {
  const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600
  // Script literal → host: a surrogate pair comes out as 4-byte UTF-8.
  EXPECT_EQ(Text("'a\\uD83D\\uDE00b'"), "a" + emoji + "b");
  // Host → script: UTF-8 becomes a surrogate pair of length 2.
  ScriptValue fn = engine->Eval(
      "(function (s) { return s.length + ':' + s.charCodeAt(1).toString(16) + ':' + "
      "s.charCodeAt(2).toString(16); })",
      "test");
  // One 'x' and the two halves of the pair give length 3, with the halves at positions 1 and 2.
  EXPECT_EQ(fn.Call<std::string>("x" + emoji), "3:d83d:de00");
  // Source text with the character itself.
  EXPECT_EQ(engine->Eval<int>("'" + emoji + "'.length", "test"), 2);
  // Joins a character from the source text with an escaped one, so both ways of writing it must
  // come out as the same kind of UTF-8.
  engine->Eval("console.log('" + emoji + "' + '\\u4E2D')", "test");
  EXPECT_TRUE(log.Contains(LogType::Log, emoji + "\xE4\xB8\xAD"));
  // A lone surrogate has no UTF-8 form.
  EXPECT_EQ(Text("'\\uD83D'"), "\xEF\xBF\xBD");
}

TEST_F(ScriptEngineTest, DelegatesCallScriptsAndSurviveErrors) {
  engine->DeclareShape<double(double, double)>();
  engine->DeclareShape<int(int)>();
  auto add = engine->Eval<Delegate<double(double, double)>>("(function (a, b) { return a + b; })", "test");
  EXPECT_DOUBLE_EQ(add(2, 3.5), 5.5);
  auto fail =
      engine->Eval<Delegate<int(int)>>("(function (a) { throw new Error('script failed ' + a); })", "cb");
  // The host caller gets no exception: a failed call returns the type's default value and the
  // error goes to the log.
  EXPECT_EQ(fail(4), 0);
  auto lines = log.Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().type, LogType::Exception);
  EXPECT_NE(lines.back().text.find("script failed 4"), std::string::npos);
  EXPECT_NE(lines.back().stackTrace.find("cb"), std::string::npos);
}

TEST_F(ScriptEngineTest, DelegateAfterDisposeDoesNothingAndLogs) {
  engine->DeclareShape<int()>();
  auto count = engine->Eval<Delegate<int()>>("var calls = 0; (function () { return ++calls; })", "test");
  EXPECT_EQ(count(), 1);
  engine->Dispose();
  EXPECT_TRUE(engine->IsDisposed());
  // The delegate outlives the heap it points into, so it must notice the disposal and return the
  // default instead of calling.
  EXPECT_EQ(count(), 0);
  EXPECT_TRUE(log.Contains(LogType::Warning, "disposed"));
  engine->Tick();  // a disposed engine ticks as a no-op
  // A second Dispose must do nothing, and the fixture's destructor adds a third.
  engine->Dispose();
}

TEST_F(ScriptEngineTest, GenericShapesMustBeDeclared) {
  ScriptValue fn = engine->Eval("(function (s, n) { return s.length + n; })", "test");
  // The shape has not been declared on this engine yet; the same conversion works further down.
  EXPECT_THROW(fn.As<Delegate<int(std::string, int)>>(), InvalidOperationError);
  engine->DeclareShape<void(int)>();
  engine->DeclareShape<int(std::string, int)>();
  engine->DeclareShape<float(std::string, float)>();
  // The names come back in the order of declaration, not sorted.
  EXPECT_EQ(engine->DeclaredShapes(),
            (std::vector<std::string>{"void(int)", "int(string, int)", "float(string, float)"}));
  auto d = fn.As<Delegate<int(std::string, int)>>();
  EXPECT_EQ(d("abc", 2), 5);
  // std::function goes through the same declared shapes as Delegate.
  auto f = fn.As<std::function<int(std::string, int)>>();
  EXPECT_EQ(f("ab", 1), 3);
}

TEST(ScriptDefaultLoaderTest, ReadsRootFilesAndBuiltins) {
  // The process id keeps test runs that go on at the same time out of each other's folder.
  auto dir =
      std::filesystem::temp_directory_path() / ("roadnest_script_loader_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "sub");
  std::ofstream(dir / "sub" / "m.js") << "exports.v = 'disk';";
  DefaultScriptLoader loader(dir);
  std::string debugPath;
  EXPECT_TRUE(loader.FileExists("sub/m.js"));
  EXPECT_FALSE(loader.FileExists("sub/none.js"));
  EXPECT_EQ(loader.ReadFile("sub/m.js", debugPath), "exports.v = 'disk';");
  EXPECT_EQ(debugPath, (dir / "sub" / "m.js").generic_string());
  // A missing file is an error here, while FileExists merely answers false.
  EXPECT_THROW(loader.ReadFile("none.js", debugPath), IOError);
  EXPECT_TRUE(loader.FileExists("roadnest:/promise.js"));
  EXPECT_NE(loader.ReadFile("roadnest:/promise.js", debugPath).find("Promise"), std::string::npos);
  EXPECT_THROW(loader.ReadFile("roadnest:/none.js", debugPath), IOError);

  ScriptRegistry registry;
  ScriptEngineOptions options;
  options.registry = &registry;
  ScriptEngine engine(std::make_shared<DefaultScriptLoader>(dir), options);
  EXPECT_EQ(engine.Eval<std::string>("require('sub/m').v", "chunk"), "disk");
  std::filesystem::remove_all(dir);
}

// Joins the server on the loopback address and leaves the returned socket for the caller to close.
int Connect(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  return fd;
}

TEST(ScriptDebuggerTest, AsyncWaitCompletesInTickWhenAClientConnects) {
  ScriptRegistry registry;
  ScriptEngineOptions options;
  options.registry = &registry;
  // Port 0 lets the system choose a free port; the test then reads the real one from the wait.
  options.debuggerPort = 0;
  ScriptEngine engine(std::make_shared<MapLoader>(), options);
  ScriptDebuggerWait& wait = engine.StartDebuggerWait();
  ASSERT_GT(wait.Port(), 0);
  bool completed = false;
  wait.OnConnected([&] { completed = true; });
  // With no client there yet, a tick must return without blocking and without completing the wait.
  engine.Tick();
  EXPECT_FALSE(completed);

  // The client reads the engine's greeting and leaves; the engine then runs on.
  int fd = Connect(wait.Port());
  std::string greeting;
  // The client reads on its own thread because the tick below talks to it over the socket, and
  // neither side should wait on the other from one thread.
  std::thread client([&] {
    char c;
    while (::recv(fd, &c, 1, 0) == 1 && c != '\n') greeting += c;
    ::close(fd);
  });
  engine.Tick();
  client.join();
  EXPECT_TRUE(completed);
  EXPECT_EQ(greeting.substr(0, 2), "2 ");  // debug protocol version line
  // The client closed its end, so this shows that a lost debugger does not stop later scripts.
  EXPECT_EQ(engine.Eval<int>("1 + 2", "after"), 3);
}

TEST(ScriptDebuggerTest, BlockingWaitAndLoopbackOnly) {
  ScriptDebuggerWait wait(0);
  std::thread client([port = wait.Port()] { ::close(Connect(port)); });
  wait.Wait();
  client.join();
  EXPECT_TRUE(wait.IsConnected());
  // Taking the client passes the socket to the test, which closes it itself.
  int fd = wait.TakeClient();
  EXPECT_GE(fd, 0);
  sockaddr_in peer{};
  socklen_t len = sizeof(peer);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&peer), &len);
  // getsockname gives the local end of the connection, so this checks the address on which the
  // client was accepted.
  EXPECT_EQ(ntohl(peer.sin_addr.s_addr), INADDR_LOOPBACK);
  ::close(fd);
  // Port numbers end at 65535.
  EXPECT_THROW(ScriptDebuggerWait(70000), ArgumentError);
}

#if defined(ROADNEST_SCRIPT_BUDGET)
// Fuzz builds: an endless loop ends in a RangeError once the budget is spent, even one that
// catches every error it meets; an engine without a budget is not limited.
TEST(ScriptEngineBudgetTest, EndlessLoopsEndInRangeErrorWhenTheBudgetIsSpent) {
  ScriptRegistry registry;
  auto loader = std::make_shared<MapLoader>();
  ScriptEngineOptions options;
  options.registry = &registry;
  // Allows two checks of 262,144 instructions each, the engine's own setup included; the third
  // raises the error.
  options.instructionBudget = 500'000;
  // The second loop catches the error each time, so it ends only because a spent budget keeps
  // raising it.
  const char* loops[] = {"for (;;) {}", "while (true) { try { for (;;) {} } catch (e) {} finally {} }"};
  for (const char* loop : loops) {
    // A new engine for each loop, since a spent budget never comes back.
    ScriptEngine engine(loader, options);
    try {
      engine.Eval(loop, "loop");
      ADD_FAILURE() << loop;
    } catch (const ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find("RangeError"), std::string::npos) << e.what();
    }
  }
  options.instructionBudget = 0;
  ScriptEngine unlimited(loader, options);
  // A million rounds need well over the 500,000 instructions of the limited engines, so finishing
  // proves that 0 means no limit.
  EXPECT_EQ(unlimited.Eval<int>("var n = 0; for (var i = 0; i < 1000000; i++) n++; n", "count"), 1000000);
}
#endif

}  // namespace
}  // namespace Engine

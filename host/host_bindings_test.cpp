/*
 * Drives restarts of the boot component from script code, once from a separate engine and twice
 * from the very bundle whose engine the restart replaces. Every bundle here logs the same line
 * when evaluated, so counting that line tells how many starts really ran it. The tests write a
 * bundle, add the boot and step the world until the completion line is logged; what follows is
 * observed frame by frame, because a start asked for by a script takes effect only after the
 * asking call has returned.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "host/host_test_fixture.h"
#include "platform/engine/world.h"
#include "platform/script/script_engine.h"
#include "platform/script/script_loader.h"

namespace {

using Engine::LogType;
using Template::InitManager;

class HostBindingsTest : public HostTesting::HostTest {
 protected:
  size_t Evaluations() {
    auto lines = world.log().Texts(LogType::Log);
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), "bundle evaluated"));
  }
  // An engine outside the boot, as a launcher's, over the same bindings.
  std::unique_ptr<Engine::ScriptEngine> Caller() {
    return std::make_unique<Engine::ScriptEngine>(std::make_shared<Engine::DefaultScriptLoader>(game));
  }
};

TEST_F(HostBindingsTest, AScriptAwaitsInitAsyncAndSeesTheStartComplete) {
  WriteBundle("console.log('bundle evaluated');\n");
  AddBoot();
  ASSERT_TRUE(StepUntilBooted());
  ASSERT_EQ(Evaluations(), 1u);

  auto caller = Caller();
  caller->Eval(
      "var got = 'pending';\n"
      "var p = host.Template.InitManager.Instance.InitAsync();\n"
      "p.then(function (v) { got = v; }, function (e) { got = e.message; });\n",
      "caller");
  EXPECT_EQ(Evaluations(), 1u);  // the start runs after the script's call returned
  // Both loops are needed: the world's step lets the requested start run, and the tick lets this
  // outside engine deliver the result to its then handler. Five rounds bound the wait, so a
  // promise that never settles fails below as 'pending'.
  for (int i = 0; i < 5 && caller->Eval<std::string>("String(got)", "caller") == "pending"; ++i) {
    world.Step();
    caller->Tick();
  }
  EXPECT_TRUE(caller->Eval<bool>("got === true", "caller"));
  EXPECT_EQ(Evaluations(), 2u);
}

TEST_F(HostBindingsTest, TheBundleRestartingItsOwnEngineDoesNotRunInAFreedHeap) {
  // The first evaluation asks for a new start from inside the engine that start replaces.
  WriteBundle(
      "console.log('bundle evaluated');\n"
      "var boot = host.Template.InitManager.Instance;\n"
      "if (boot.DebuggerPort === 8080) {\n"
      "  boot.DebuggerPort = 8081;\n"
      "  boot.InitAsync().then(function () { console.log('the replaced engine settled'); });\n"
      "}\n");
  // AddBoot gives port 8080, which the bundle uses as a marker: the first evaluation changes it to
  // 8081 and restarts, the second finds 8081 and stops, so exactly two evaluations are expected.
  InitManager* boot = AddBoot();
  ASSERT_TRUE(StepUntilBooted());
  world.Step(5);
  EXPECT_EQ(Evaluations(), 2u);
  EXPECT_EQ(boot->DebuggerPort, 8081);
  ASSERT_NE(boot->jsEnv(), nullptr);
  EXPECT_FALSE(boot->jsEnv()->IsDisposed());
  EXPECT_FALSE(world.log().Contains("the replaced engine settled"));
}

TEST_F(HostBindingsTest, RunScriptFromTheBundleReplacesItsEngineAfterTheCallReturns) {
  WriteBundle(
      "console.log('bundle evaluated');\n"
      "var boot = host.Template.InitManager.Instance;\n"
      "if (boot.DebuggerPort === 8080) {\n"
      "  boot.DebuggerPort = 8081;\n"
      "  boot.RunScript();\n"
      "  console.log('RunScript returned');\n"
      "}\n");
  InitManager* boot = AddBoot();
  ASSERT_TRUE(StepUntilBooted());
  world.Step(3);
  EXPECT_TRUE(world.log().Contains("RunScript returned"));
  EXPECT_EQ(Evaluations(), 2u);
  ASSERT_NE(boot->jsEnv(), nullptr);
  EXPECT_FALSE(boot->jsEnv()->IsDisposed());
}

TEST_F(HostBindingsTest, InitAsyncOfABootDestroyedBeforeItsStartRejects) {
  WriteBundle("console.log('bundle evaluated');\n");
  InitManager* boot = AddBoot();
  ASSERT_TRUE(StepUntilBooted());
  auto caller = Caller();
  caller->Eval(
      "var got = 'pending';\n"
      "host.Template.InitManager.Instance.InitAsync().then(function (v) { got = v; },\n"
      "    function (e) { got = e.message; });\n",
      "caller");
  // The start is asked for but has not run yet. The promise must reject with a message about the
  // destroyed boot, and the count must stay at the one evaluation of the first boot.
  Engine::DestroyImmediate(boot->gameObject());
  for (int i = 0; i < 3; ++i) {
    world.Step();
    caller->Tick();
  }
  EXPECT_NE(caller->Eval<std::string>("String(got)", "caller").find("destroyed"), std::string::npos);
  EXPECT_EQ(Evaluations(), 1u);
}

}  // namespace

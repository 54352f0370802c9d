/*
 * Runs a launcher against an entry script that the fixture writes: the script's main function
 * fills the frame slots, the test steps the world, and the script's record of the calls comes back
 * through TSBridge. The debugger test needs a second thread, because the start holds its caller
 * until a client connects.
 */
#include "host/javascript_launcher.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "host/host_test_fixture.h"
#include "platform/engine/errors.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace HostTesting {
namespace {

using Template::JavaScriptLauncher;

class JavaScriptLauncherTest : public HostTest {
 protected:
  // The module must be on disk before StartJavaScript evaluates it. Its callbacks append a letter
  // and a time with three decimals, so one joined string shows both the order and the times of the
  // calls.
  JavaScriptLauncherTest() {
    WriteFile(game / "StreamingAssets/scripts/Initmanager.js",
              "module.exports = function (launcher) {\n"
              "  var seen = [];\n"
              "  launcher.JS_update = function (dt) { seen.push('u' + dt.toFixed(3)); };\n"
              "  launcher.JS_fixedUpdate = function (dt) { seen.push('f' + dt.toFixed(3)); };\n"
              "  launcher.JS_lateUpdate = function (dt) { seen.push('l' + dt.toFixed(3)); };\n"
              "  launcher.JS_finalize = function () { host.GameLogic.TSBridge.Set('finalized', 1); };\n"
              "  host.GameLogic.TSBridge.StringFuncString = function () { return seen.join(','); };\n"
              "};\n");
  }
  JavaScriptLauncher* AddLauncher() {
    return Engine::GameObject::Create("Launcher")->AddComponent<JavaScriptLauncher>();
  }
  // The function that main put into StringFuncString joins the record at the moment of the call;
  // an absent value reads as an empty string.
  std::string Seen() { return GameLogic::TSBridge::GetString("seen", std::string()).value_or(""); }
};

TEST_F(JavaScriptLauncherTest, StartRunsTheMainFunctionAndFeedsUnscaledTimes) {
  JavaScriptLauncher* launcher = AddLauncher();
  EXPECT_EQ(launcher->DebuggerRoot, game.string() + "/StreamingAssets/scripts");
  EXPECT_EQ(launcher->DebuggerPort, 5556);
  launcher->DebuggerPort = -1;
  launcher->StartJavaScript();
  EXPECT_EQ(JavaScriptLauncher::inst(), launcher);
  ASSERT_NE(launcher->env(), nullptr);
  EXPECT_EQ(launcher->env()->DeclaredShapes().size(), 4u);
  EXPECT_EQ(launcher->gameObject()->scene().name(), "DontDestroyOnLoad");

  // Fixed steps are counted in scaled time: 0.1 s at scale 0.5 is 0.05 s, room for two steps of
  // 0.02 s. The slots get unscaled time, so a fixed step reports 0.02 / 0.5 = 0.040 and the other
  // two report 0.100.
  Engine::Time::SetTimeScale(0.5f);
  Engine::Time::SetFixedDeltaTime(0.02f);
  world.Step(1, 0.1);
  EXPECT_EQ(Seen(), "f0.040,f0.040,u0.100,l0.100");

  int finalized = 0;
  GameLogic::TSBridge::ActionInt = [&](const std::string& name, int) { finalized += name == "finalized"; };
  Engine::Destroy(launcher->gameObject());
  world.Step();
  EXPECT_EQ(finalized, 1);
}

TEST_F(JavaScriptLauncherTest, ASecondStartIsRefusedWhileTheFirstLives) {
  JavaScriptLauncher* first = AddLauncher();
  first->DebuggerPort = -1;
  first->StartJavaScript();
  JavaScriptLauncher* second = AddLauncher();
  second->DebuggerPort = -1;
  try {
    second->StartJavaScript();
    FAIL() << "second start accepted";
  } catch (const Engine::InvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "无法启动 JavaScript 虚拟机");
  }
  // A refused start leaves no engine behind and does not take over inst().
  EXPECT_EQ(second->env(), nullptr);
  EXPECT_EQ(JavaScriptLauncher::inst(), first);

  Engine::Destroy(first->gameObject());
  world.Step();
  second->StartJavaScript();  // the existence test fails for a destroyed launcher
  EXPECT_EQ(JavaScriptLauncher::inst(), second);
}

TEST_F(JavaScriptLauncherTest, ALauncherNeverStartedOnlyCallsFilledSlots) {
  JavaScriptLauncher* launcher = AddLauncher();
  std::vector<float> updates;
  launcher->JS_update = [&](float dt) { updates.push_back(dt); };
  world.Step(2, 0.25);
  EXPECT_EQ(updates, (std::vector<float>{0.25f, 0.25f}));
  EXPECT_EQ(launcher->env(), nullptr);
}

TEST_F(JavaScriptLauncherTest, WaitForDebuggerBlocksUntilAClientConnects) {
  JavaScriptLauncher* launcher = AddLauncher();
  launcher->WaitForDebugger = true;
  // Find a free loopback port, then let a client connect once the launcher listens.
  int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(addr);
  // The zeroed port makes the system pick a free one, which getsockname writes back into addr. The
  // probe closes before the launcher needs the port.
  ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(probe);
  launcher->DebuggerPort = ntohs(addr.sin_port);
  // Connecting fails until the launcher listens; 5000 attempts with a pause of 1 ms give it at
  // least five seconds.
  std::thread client([addr] {
    for (int attempt = 0; attempt < 5000; ++attempt) {  // until the launcher listens
      int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0) {
        char c;
        // Keeps the connection open until a line break arrives or the other end closes.
        while (::recv(fd, &c, 1, 0) == 1 && c != '\n') {
        }
        ::close(fd);
        return;
      }
      ::close(fd);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  launcher->StartJavaScript();
  client.join();
  world.Step();
  EXPECT_FALSE(Seen().empty());
}

}  // namespace
}  // namespace HostTesting

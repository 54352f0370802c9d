/*
 * Steps the boot component through the frames of a test world and judges it by its traces:
 * recorded SDK calls, log lines, stored properties and what scripts answer over the bridge. A
 * typical test writes a bundle, adds the boot and steps until the start completes, so files and
 * stored switches must be in place first. Marker bundles install a bridge function that returns
 * their own name, which tells whether the built-in, hot-updated or debug script ran. Log, SDK
 * records and bridge slots outlive one boot, so tests with several starts clear what an earlier
 * one could answer for.
 */
#include "host/init_manager.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "host/host_test_fixture.h"
#include "persistence/orvo_crypto.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/world.h"
#include "platform/script/script_debugger.h"
#include "platform/sdk/app_analytics_sdk.h"
#include "platform/sdk/crash_reporting_sdk.h"
#include "platform/sdk/game_analytics_sdk.h"
#include "platform/sdk/performance_tuner.h"
#include "platform/sdk/social_network_sdk.h"

namespace HostTesting {
namespace {

using Engine::LogType;
using Template::InitManager;

// A bundle that says which one it is through the bridge and counts its frames there.
std::string MarkerBundle(const std::string& which) {
  // The name is pasted into a single-quoted script literal, so it must hold no quote or backslash.
  // The exported fa is a snapshot taken while the bundle evaluates; readiness arriving later would
  // not change it.
  return "var boot = host.Template.InitManager.Instance;\n"
         "var frames = 0;\n"
         "boot.JsUpdate = function () { frames++; host.GameLogic.TSBridge.Set('frame', frames); };\n"
         "host.GameLogic.TSBridge.StringFuncString = function (n, v) { return n === 'which' ? '" +
         which +
         "' : null; };\n"
         "exports.fa = boot.FAInit;\n";
}

// Empty while no script has installed the bridge function, which is how a start that never reached
// its bundle shows.
std::optional<std::string> Which() {
  return GameLogic::TSBridge::GetString("which", std::string());
}

// Reads the switch by its storage key, independent of any boot component.
bool StoredRemoteFlag() {
  return Orvo::BoolPersistentProperty::Create("isRemoteScript")->Value();
}

class InitManagerTest : public HostTest {};

TEST_F(InitManagerTest, BootWaitsForTheWarmUpThenStartsSdksAndTheBuiltInBundle) {
  WriteBundle(MarkerBundle("local"));
  InitManager* boot = AddBoot();
  EXPECT_TRUE(Engine::SocialNetworkSdk::Calls().empty());
  EXPECT_EQ(boot->jsEnv(), nullptr);
  world.Step();  // the "LoadingPanel" load completes here
  EXPECT_TRUE(Engine::SocialNetworkSdk::Calls().empty());
  ASSERT_TRUE(StepUntilBooted());

  EXPECT_EQ(Engine::SocialNetworkSdk::Calls("Init").size(), 1u);
  EXPECT_EQ(Engine::GameAnalyticsSdk::Calls("Initialize").size(), 1u);
  EXPECT_EQ(Engine::AppAnalyticsSdk::Calls("CheckAndFixDependenciesAsync").size(), 1u);
  EXPECT_EQ(Engine::PerformanceTuner::Calls("Start").size(), 1u);
  EXPECT_FALSE(Engine::Application::runInBackground());
  EXPECT_EQ(boot->gameObject()->scene().name(), "DontDestroyOnLoad");
  EXPECT_EQ(boot->scriptRemoteRoot(), data.string() + "/typescript");
  EXPECT_EQ(InitManager::jsFilePath, data.string() + "/typescript/bundle.js");
  ASSERT_NE(boot->jsEnv(), nullptr);
  // The dependency check had finished before the bundle ran.
  EXPECT_TRUE(boot->jsEnv()->Eval<bool>("require('bundle').fa", "test"));
  // The start names its branch by an error-level line: "本地" (local) for the built-in bundle, "服务器"
  // (server) for the hot-updated one. Seeing them at error level is therefore normal.
  EXPECT_TRUE(world.log().Contains(LogType::Error, "本地"));
  EXPECT_FALSE(world.log().Contains(LogType::Error, "服务器"));
  EXPECT_EQ(Which(), "local");
  // The count is tied to RegisterClasses, so declaring another shape there means adjusting it
  // here.
  EXPECT_EQ(boot->jsEnv()->DeclaredShapes().size(), 24u);
  EXPECT_TRUE(world.log().Contains(LogType::Log, "Performance tuner started with result code: 0"));
}

TEST_F(InitManagerTest, AFailedWarmUpLoadStillBoots) {
  // With no groups in the catalogue the key "LoadingPanel" cannot be found, so the warm-up load
  // fails; the start has to log that and carry on.
  WriteFile(game / "Addressables/catalog.json", R"({"groups": []})");
  WriteBundle(MarkerBundle("local"));
  AddBoot();
  ASSERT_TRUE(StepUntilBooted());
  EXPECT_TRUE(world.log().Contains(LogType::Error, "Asset key not found in the catalogue: LoadingPanel"));
  EXPECT_EQ(Which(), "local");
}

TEST_F(InitManagerTest, TheHotUpdatedBundleRunsFromTheNextStart) {
  // The added lines play the part of a finished hot update: while evaluating, the built-in bundle
  // turns the switch on and stores the digest of the downloaded file.
  WriteBundle(MarkerBundle("local") +
              "host.Template.InitManager.SetIsRemoteScript();\n"
              "host.Template.InitManager.SetMd5(host.Orvo.OrvoCrypto.MD5FromFilePath("
              "host.Template.InitManager.jsFilePath));\n");
  // Has to exist before the boot is added, because the built-in bundle computes its digest during
  // evaluation.
  WriteRemoteBundle(MarkerBundle("remote"));
  InitManager* first = AddBoot();
  ASSERT_TRUE(StepUntilBooted());
  EXPECT_TRUE(StoredRemoteFlag());  // stored at once
  EXPECT_EQ(Which(), "local");      // but the running engine is not replaced
  Engine::Destroy(first->gameObject());
  world.Step();

  // Drops the first start's "本地" line, which would otherwise fail the check that the second start
  // never took the built-in branch.
  world.log().Clear();
  // This built-in bundle no longer touches the switches, so running the remote one can only come
  // from what the first start stored.
  WriteBundle(MarkerBundle("local"));
  AddBoot();
  ASSERT_TRUE(StepUntilBooted());
  EXPECT_TRUE(world.log().Contains(LogType::Error, "服务器"));
  EXPECT_FALSE(world.log().Contains(LogType::Error, "本地"));
  EXPECT_EQ(Which(), "remote");
}

TEST_F(InitManagerTest, AHotUpdatedBundleThatFailsItsCheckFallsBackToTheBuiltInOne) {
  struct Case {
    const char* name;
    bool writeRemote;
    std::string remote;
    bool storeDigest;
    const char* logged;
  };
  // Fills bridge slots before it throws, so that anything the fallback forgets to remove would be
  // visible afterwards.
  const std::string throwing = MarkerBundle("remote") +
                               "host.GameLogic.TSBridge.ActionInt = function () {};\n"
                               "throw new Error('broken download');\n";
  // Each row breaks a different stage: the digest comparison, finding the file, and the
  // evaluation. The last needs a correct digest, or it would stop at the comparison and never
  // throw.
  const Case cases[] = {
      {"digest mismatch", true, MarkerBundle("remote"), false, "is not the stored"},
      {"missing bundle", false, "", true, "the hot-updated bundle is missing"},
      {"evaluation error", true, throwing, true, "broken download"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the previous case's bridge function could answer Which() with "local" even if
    // the current fallback never ran.
    GameLogic::TSBridge::ClearSlots();
    // Removes the file of the case before, so that "missing bundle" really finds none.
    std::filesystem::remove_all(data / "typescript");
    if (c.writeRemote) WriteRemoteBundle(c.remote);
    // Has to be set again for each case, since a fallback switches the stored flag off.
    InitManager::SetIsRemoteScript();
    // Gives the real digest for "evaluation error", a well-formed but unrelated one for "missing
    // bundle", and "ffff" for "digest mismatch", which cannot equal an MD5 text of 32 digits.
    InitManager::SetMd5(c.storeDigest && c.writeRemote
                            ? Orvo::OrvoCrypto::MD5FromFilePath((data / "typescript/bundle.js").string())
                            : std::string(c.storeDigest ? "0123456789abcdef0123456789abcdef" : "ffff"));
    WriteBundle(MarkerBundle("local"));
    world.log().Clear();
    InitManager* boot = AddBoot();
    ASSERT_TRUE(StepUntilBooted());
    // Both branch words are expected: the remote attempt comes first, then the built-in bundle
    // within the same start.
    EXPECT_TRUE(world.log().Contains(LogType::Error, "服务器"));
    EXPECT_TRUE(world.log().Contains(LogType::Error, c.logged));
    EXPECT_TRUE(world.log().Contains(LogType::Error, "本地"));
    EXPECT_EQ(Which(), "local");
    EXPECT_FALSE(GameLogic::TSBridge::ActionInt);  // nothing of the failed bundle is left
    EXPECT_FALSE(StoredRemoteFlag());
    EXPECT_EQ(boot->loader(), nullptr);
    Engine::Destroy(boot->gameObject());
    world.Step();
  }
}

TEST_F(InitManagerTest, FAInitInstallsAHookThatForwardsOnlyErrorsAndExceptions) {
  WriteBundle("");
  InitManager* boot = AddBoot();
  ASSERT_TRUE(StepUntilBooted());
  EXPECT_TRUE(boot->FAInit());
  EXPECT_TRUE(AppAnalyticsReadiness::IsReady());
  EXPECT_TRUE(world.log().Contains(LogType::Log, "FAInit"));
  // The start writes error-level lines of its own, so reports made up to here must not enter the
  // count below.
  Engine::CrashReportingSdk::Reset();

  Engine::Log::Warning("a warning");
  Engine::Log::Info("some info");
  Engine::Log::Write(LogType::Assert, "an assert");
  EXPECT_TRUE(Engine::CrashReportingSdk::Calls().empty());
  Engine::Log::Write(LogType::Error, "bad thing", "at frame");
  // Logs from a second thread because the hook must also catch lines written off the main thread;
  // the join makes sure the report is recorded before the calls are read.
  std::thread([] { Engine::Log::Exception("worker failure", "stack"); }).join();
  auto calls = Engine::CrashReportingSdk::Calls();
  // Two forwarded lines make two calls each, a custom key followed by the exception, so indexes 1
  // and 3 are the exceptions.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0], (Engine::SdkCall{"SetCustomKey", {"bad thing", "at frame"}}));
  // Message and stack trace are joined without a separator: "bad thing" and "at frame" become "bad
  // thingat frame".
  EXPECT_EQ(calls[1], (Engine::SdkCall{"LogException", {"bad thingat frame"}}));
  EXPECT_EQ(calls[3], (Engine::SdkCall{"LogException", {"worker failurestack"}}));

  // The readiness goes through the boot component: without one it reads as not ready.
  Engine::Destroy(boot->gameObject());
  world.Step();
  world.log().Clear();
  EXPECT_FALSE(AppAnalyticsReadiness::IsReady());
  EXPECT_TRUE(world.log().Contains(LogType::Log, "Cannot find singleton instance of InitManager in scene"));
}

TEST_F(InitManagerTest, AFailedDependencyCheckLeavesFAInitOffAndInstallsNoHook) {
  Engine::AppAnalyticsSdk::SetDependencyStatus(Engine::DependencyStatus::UnavailableMissing);
  WriteBundle("");
  InitManager* boot = AddBoot();
  // Analytics being unavailable must not hold up the bundle; only the readiness flag and the log
  // hook depend on it.
  ASSERT_TRUE(StepUntilBooted());
  EXPECT_FALSE(boot->FAInit());
  EXPECT_TRUE(world.log().Contains(LogType::Error, "Could not resolve all app analytics dependencies: 3"));
  Engine::CrashReportingSdk::Reset();
  Engine::Log::Error("not reported");
  EXPECT_TRUE(Engine::CrashReportingSdk::Calls().empty());
}

TEST_F(InitManagerTest, EachFrameTicksTheEngineBeforeCallingJsUpdate) {
  WriteBundle(
      "var order = [];\n"
      "host.Template.InitManager.Instance.JsUpdate = function () {\n"
      "  order.push('update');\n"
      "  Promise.resolve().then(function () { order.push('job'); });\n"
      "};\n"
      "host.GameLogic.TSBridge.StringFuncString = function () { return order.join(','); };\n");
  AddBoot();
  ASSERT_TRUE(StepUntilBooted());
  GameLogic::TSBridge::GetString("order", std::string());
  world.Step(2);
  std::string order = GameLogic::TSBridge::GetString("order", std::string()).value_or("");
  // Every update after the first follows the tick that ran the job queued by the one before.
  EXPECT_NE(order.find("update,job,update,job"), std::string::npos) << order;
  // Two neighbouring updates would mean that a frame passed without the queued promise job being
  // run.
  EXPECT_EQ(order.find("update,update"), std::string::npos) << order;
}

TEST_F(InitManagerTest, PauseAndResumeReachTheirSlots) {
  WriteBundle(
      "var seen = [];\n"
      "var boot = host.Template.InitManager.Instance;\n"
      "boot.JsOnApplicationPause = function () { seen.push('pause'); };\n"
      "boot.JsOnApplicationUnpause = function () { seen.push('unpause'); };\n"
      "host.GameLogic.TSBridge.StringFuncString = function () { return seen.join(','); };\n");
  AddBoot();
  ASSERT_TRUE(StepUntilBooted());
  // The notifications go straight to the components, so no frame has to be stepped between them.
  world.world().SendApplicationPause(true);
  world.world().SendApplicationPause(false);
  EXPECT_EQ(GameLogic::TSBridge::GetString("seen", std::string()), "pause,unpause");
}

TEST_F(InitManagerTest, DestructionCallsTheDestroySlotThenDisposesTheEngine) {
  // The goodbye is written to a stored property because that can still be read once the engine is
  // gone.
  WriteBundle(
      "var boot = host.Template.InitManager.Instance;\n"
      "boot.JsOnDestroy = function () { host.Template.InitManager.SetMd5('said goodbye'); };\n"
      "boot.JsUpdate = function () {};\n");
  InitManager* boot = AddBoot();
  ASSERT_TRUE(StepUntilBooted());
  // Copies the slot function while the engine lives, to call it after the disposal.
  auto update = boot->JsUpdate;
  Engine::Destroy(boot->gameObject());
  world.Step();
  EXPECT_EQ(Orvo::StringPersistentProperty::Create("jsMd5")->Value(), "said goodbye");
  // A slot function kept past the engine does nothing and says so.
  world.log().Clear();
  update();
  EXPECT_GT(world.log().Count(LogType::Warning) + world.log().Count(LogType::Error), 0u);
}

TEST_F(InitManagerTest, ABundleThatThrowsEndsTheStartButFramesGoOn) {
  int lastFrame = 0;
  GameLogic::TSBridge::ActionInt = [&](std::string, int frame) { lastFrame = frame; };
  // JsUpdate is assigned before the throw. Unlike a failed hot-updated bundle, whose slots are
  // cleared for the fallback, a failed built-in one keeps what it had installed.
  WriteBundle(
      "var frames = 0;\n"
      "host.Template.InitManager.Instance.JsUpdate = function () {\n"
      "  frames++; host.GameLogic.TSBridge.Set('frame', frames);\n"
      "};\n"
      "throw new Error('bundle exploded');\n");
  AddBoot();
  // The start never completes here, so the frame limit is what ends the wait.
  EXPECT_FALSE(StepUntilBooted(8));
  EXPECT_TRUE(world.log().Contains(LogType::Exception, "bundle exploded"));
  auto lines = world.log().Lines();
  bool stackNamesChunk = false;
  for (const auto& line : lines) {
    if (line.type == LogType::Exception && line.text.find("bundle exploded") != std::string::npos) {
      stackNamesChunk = line.stackTrace.find("bundle") != std::string::npos;
    }
  }
  EXPECT_TRUE(stackNamesChunk);
  // Compares with a baseline because the slot may already have run during the wait: a count of 5
  // must become 8 after three frames.
  int before = lastFrame;
  world.Step(3);
  EXPECT_EQ(lastFrame, before + 3);
}

// Opens a blocking loopback connection. The caller owns the descriptor and closes it; a failed
// connect is recorded as a test failure, but the descriptor is still returned.
int Connect(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  return fd;
}

TEST_F(InitManagerTest, DebugScriptWaitsForADebuggerBeforeEvaluating) {
  WriteFile(game / "TS/Resources/bundle.js", MarkerBundle("debug"));
  // Port 0 lets the system pick a free port, so parallel runs do not collide; the real number is
  // read back from the debugger wait below.
  InitManager* boot = AddBoot(true, 0);
  EXPECT_FALSE(StepUntilBooted(6));
  ASSERT_NE(boot->jsEnv(), nullptr);
  EXPECT_FALSE(boot->JsUpdate);
  EXPECT_TRUE(boot->jsEnv()->DeclaredShapes().empty());

  int fd = Connect(boot->jsEnv()->StartDebuggerWait().Port());
  // Reads up to the first newline on its own thread, because recv blocks while the main thread has
  // to step the frame that answers.
  std::thread client([fd] {
    char c;
    while (::recv(fd, &c, 1, 0) == 1 && c != '\n') {
    }
    ::close(fd);
  });
  world.Step();  // the tick sees the connection
  client.join();
  ASSERT_TRUE(StepUntilBooted());
  EXPECT_EQ(Which(), "debug");
  // The debug form chooses between neither bundle, so neither branch word may appear.
  EXPECT_FALSE(world.log().Contains(LogType::Error, "本地"));
  EXPECT_FALSE(world.log().Contains(LogType::Error, "服务器"));
}

TEST_F(InitManagerTest, ABootDestroyedDuringTheWarmUpEndsTheSequence) {
  WriteBundle(MarkerBundle("local"));
  InitManager* boot = AddBoot();
  // No frame has been stepped yet, so the warm-up load is still pending; the five frames below
  // give it time to finish and to resume the start, which must then stop.
  Engine::Destroy(boot->gameObject());
  world.Step(5);
  EXPECT_TRUE(Engine::SocialNetworkSdk::Calls().empty());
  EXPECT_FALSE(Which());
  EXPECT_FALSE(world.log().Contains(LogType::Error, "InitManager初始化完成"));
}

TEST_F(InitManagerTest, LoadTimeTelemetryKeepsTheLastHandle) {
  WriteBundle("");
  InitManager* boot = AddBoot();
  ASSERT_TRUE(StepUntilBooted());
  boot->SetLoadEndTime();  // nothing started yet
  EXPECT_TRUE(Engine::PerformanceTuner::Calls("StopRecordingLoadingTime").empty());
  boot->SetLoadStartTime(3);
  // Starting again without an end replaces the kept handle, so the end below stops recording 2 and
  // leaves recording 1 alone.
  boot->SetLoadStartTime(4);
  boot->SetLoadEndTime();
  auto starts = Engine::PerformanceTuner::Calls("StartRecordingLoadingTime");
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[1].args, (std::vector<std::string>{"state=5", "scene=4"}));
  auto stops = Engine::PerformanceTuner::Calls("StopRecordingLoadingTime");
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].args, (std::vector<std::string>{"2"}));
  // One start from the boot plus one from each of the two SetLoadStartTime calls.
  EXPECT_EQ(Engine::PerformanceTuner::Calls("Start").size(), 3u);

  // One upload handler from the start and one per recording.
  world.log().Clear();
  Engine::PerformanceTuner::FireUpload("req-7");
  auto infos = world.log().Texts(LogType::Log);
  EXPECT_EQ(std::count(infos.begin(), infos.end(), "Telemetry uploaded with request name: req-7"), 3);
}

TEST_F(InitManagerTest, InstanceLooksAgainWhileAbsent) {
  EXPECT_EQ(InitManager::Instance(), nullptr);
  EXPECT_EQ(InitManager::Instance(), nullptr);
  // Two misses give two log lines, which shows that a failed search is not remembered.
  EXPECT_EQ(world.log().Count(LogType::Log), 2u);
  WriteBundle("");
  InitManager* boot = AddBoot();
  EXPECT_EQ(InitManager::Instance(), boot);
}

}  // namespace
}  // namespace HostTesting

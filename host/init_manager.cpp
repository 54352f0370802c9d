/*
 * Boots the game's script side: warms the asset system up, starts the SDKs, then creates a script
 * engine and evaluates the bundle in it. Awake chains these steps, and InitAsync can be called
 * again for a restart, which disposes the old engine first. RunScript prefers a downloaded bundle
 * when the stored flag asks for it and falls back to the built-in one if that fails; the debug
 * path waits for a debugger instead. A start completes its task only after the bundle was
 * evaluated, so a failed start leaves the task pending. The stored digest and flag are shared with
 * the hot update through their key names.
 */
#include "host/init_manager.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>

#include "host/addressable_loader.h"
#include "host/marker_params.h"
#include "host/staged_bundle.h"
#include "host/ts_bridge.h"
#include "persistence/orvo_crypto.h"
#include "platform/engine/application.h"
#include "platform/engine/errors.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/math/vector3.h"
#include "platform/physics/collider.h"
#include "platform/script/script_debugger.h"
#include "platform/sdk/app_analytics_sdk.h"
#include "platform/sdk/crash_reporting_sdk.h"
#include "platform/sdk/game_analytics_sdk.h"
#include "platform/sdk/social_network_sdk.h"
#include "services/app_analytics_readiness.h"
#include "services/orvo_analytics.h"

namespace Template {

using Engine::Log;

namespace {

constexpr const char* kIsRemoteScript = "isRemoteScript";
constexpr const char* kJsMd5 = "jsMd5";

// The crash-reporting hook is process-wide: installed once by the first successful check.
std::atomic<int> logHookId{-1};

void InstallLogHook() {
  int expected = -1;
  // Reserve the slot first so two checks finishing together install one hook.
  if (!logHookId.compare_exchange_strong(expected, -2)) return;
  logHookId = Log::AddHook([](const Engine::LogLine& line) {
    InitManager::LogMultiThreadCallback(line.text, line.stackTrace, line.type);
  });
}

void LogUpload(const Engine::TunerUploadRequest& request) {
  Log::Info("Telemetry uploaded with request name: " + request.name);
}

void LogStartCode(int code) {
  Log::Info("Performance tuner started with result code: " + std::to_string(code));
}

// The cast to unsigned char matters: tolower is undefined for negative values, which a plain char
// above 127 can have.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// A script error carries the stack of the script, which says more than the host's, so it is passed
// along where there is one.
void LogStartFailure(const std::exception& e) {
  if (const auto* script = dynamic_cast<const Engine::ScriptError*>(&e)) {
    Log::Exception(std::string("Unhandled error in the InitManager start: ") + script->what(),
                   script->Stack());
  } else {
    Log::Exception(std::string("Unhandled error in the InitManager start: ") + e.what());
  }
}

}  // namespace

InitManager::InitManager() = default;
InitManager::~InitManager() = default;

// Returns the cached component while it is alive and searches the scene otherwise, so a destroyed
// boot is replaced by a new one. The result is null when the scene has none.
InitManager* InitManager::Instance() {
  if (InitManager* current = instance_.Get(); current != nullptr && current->alive()) return current;
  instance_ = Engine::FindObjectOfType<InitManager>();
  if (!instance_) Log::Info("Cannot find singleton instance of InitManager in scene");
  return instance_.Get();
}

bool InitManager::FAInit() const {
  return AppAnalyticsReadiness::FAInit();
}

Engine::Task<bool> InitManager::startTask() const {
  return initTcs_ ? initTcs_->task() : Engine::Task<bool>();
}

void InitManager::Awake() {
  Engine::Ref<InitManager> self(this);
  InitAddressble().ContinueWith([self](const Engine::Task<bool>&) {
    // Destroyed while warming up: the sequence ends without touching the component.
    InitManager* boot = self.Get();
    if (boot == nullptr || !boot->alive()) return;
    boot->InitAsync().ContinueWith([](const Engine::Task<bool>& done) {
      // Runs only for a start that completed. After a failed start the task stays pending and this
      // continuation does not run.
      if (done.IsCompleted() && !done.IsFaulted()) Log::Error("InitManager初始化完成");
    });
  });
}

Engine::Task<bool> InitManager::InitAddressble() {
  Engine::TaskCompletionSource<bool> warmUp;
  // The template only warms the asset system up: nothing is instantiated or shown, and a
  // failed load completes the warm-up all the same.
  AddressableLoader::Instance().LoadSceneObjectAsync(
      "LoadingPanel",
      [warmUp](std::shared_ptr<Engine::ObjectTemplate>) mutable { warmUp.TrySetResult(true); });
  return warmUp.task();
}

Engine::Task<bool> InitManager::InitAsync() {
  // Each start gets a new source; otherwise a restart would hand out the task that the previous
  // start had already completed. RunScript may complete it before this method returns.
  initTcs_.emplace();
  Engine::Task<bool> task = initTcs_->task();
  try {
    Engine::DontDestroyOnLoad(gameObject());
    Engine::Application::SetRunInBackground(false);
    InitSDK();
    InitJsEnv();
  } catch (const std::exception& e) {
    // The start ends here: the task stays pending and no completion line is written.
    LogStartFailure(e);
  }
  return task;
}

void InitManager::InitSDK() {
  Engine::SocialNetworkSdk::Init();
  Engine::GameAnalyticsSdk::Initialize();
  // The continuation runs on the SDK's worker thread and touches nothing of this component.
  Engine::AppAnalyticsSdk::CheckAndFixDependenciesAsync([](Engine::DependencyStatus status) {
    // The log hook and the readiness flag wait for this check, so crash reports and analytics
    // begin only once the SDK's dependencies are available.
    if (status == Engine::DependencyStatus::Available) {
      Engine::AppAnalyticsSdk::DefaultInstance();
      InstallLogHook();
      AppAnalyticsReadiness::SetFAInit(true);
      Log::Info("FAInit");
    } else {
      Log::Error("Could not resolve all app analytics dependencies: " +
                 std::to_string(static_cast<int>(status)));
    }
  });
  StartPerformance();
}

void InitManager::StartPerformance() {
  LogStartCode(tuner_.Start());
  tuner_.SubscribeUpload(LogUpload);
}

// Creates just what is not there yet, so it can be called repeatedly. RunScript and AsyncRunScript
// call it as well, because they can be called without going through InitAsync.
void InitManager::EnsureValues() {
  if (!jsMd5_) jsMd5_ = Orvo::StringPersistentProperty::Create(kJsMd5, std::string(), false);
  if (!isRemoteScript_) isRemoteScript_ = Orvo::BoolPersistentProperty::Create(kIsRemoteScript, false, true);
  if (!initTcs_) initTcs_.emplace();
}

void InitManager::InitJsEnv() {
  const std::string& persistent = Engine::Application::persistentDataPath();
  scriptRemoteRoot_ = persistent + "/typescript";
  jsFilePath = persistent + "/typescript/bundle.js";
  // The digest is needed by the install step below, so the stored values must exist before it.
  EnsureValues();
  // A downloaded bundle takes the place of the folder in use only here, before anything of it runs.
  InstallStagedBundle(persistent, jsMd5_->Value().value_or(std::string()));
  if (DebugScript) {
    AsyncRunScript();
  } else {
    RunScript();
  }
}

// The old engine is disposed before the new one is built, so the component never owns two. Code
// running inside the old engine must have returned by then, or it would go on in a disposed
// engine.
void InitManager::StartEngine(std::shared_ptr<Engine::ScriptLoader> loader, int debuggerPort) {
  DisposeEngine();
  Engine::ScriptEngineOptions options;
  options.debuggerPort = debuggerPort;
  options.realtime = [] { return Engine::Time::realtimeSinceStartupAsDouble(); };
  jsEnv_ = std::make_unique<Engine::ScriptEngine>(std::move(loader), options);
}

// The signatures belong to one engine, so they are declared again for every new one, before the
// bundle can use them.
void InitManager::EvaluateBundle() {
  RegisterClasses(*jsEnv_);
  jsEnv_->Eval("require('bundle')", "chunk");
}

// Gives true only when the downloaded bundle was evaluated without an error. Any exception on the
// way, from a missing file to a script error, is logged, undone and turned into false, so the
// caller can start the built-in bundle.
bool InitManager::TryRemoteBundle() {
  try {
    // Downloaded code runs only when it is the file whose digest the hot update stored.
    std::error_code ec;
    // With the error code overload a file system error does not throw by itself; it counts as a
    // missing file and gets the message below.
    if (!std::filesystem::is_regular_file(jsFilePath, ec)) {
      throw Engine::IOError("the hot-updated bundle is missing: " + jsFilePath);
    }
    std::string actual = Lower(Orvo::OrvoCrypto::MD5FromFilePath(jsFilePath));
    std::string expected = Lower(jsMd5_->Value().value_or(std::string()));
    // An empty stored digest is refused outright. Both sides are in lower case, so "AB12" and
    // "ab12" count as equal.
    if (expected.empty() || actual != expected) {
      throw Engine::FormatError("the hot-updated bundle's MD5 " + actual + " is not the stored \"" +
                                expected + "\"");
    }
    loader_ = std::make_shared<JavaScriptLoader>(scriptRemoteRoot_);
    StartEngine(loader_, -1);
    EvaluateBundle();
    return true;
  } catch (const std::exception& e) {
    std::string stack;
    if (const auto* script = dynamic_cast<const Engine::ScriptError*>(&e)) stack = script->Stack();
    Log::Write(
        Engine::LogType::Error,
        std::string("The hot-updated script bundle cannot run; starting the built-in one: ") + e.what(),
        stack);
    DisposeEngine();
    ForgetScriptState();
    loader_.reset();
    // Later starts go straight to the built-in bundle until another successful download sets the
    // flag again.
    isRemoteScript_->Value(false);
    return false;
  }
}

void InitManager::RunScript() {
  EnsureValues();
  if (isRemoteScript_->Value()) {
    Log::Error("服务器");
    if (TryRemoteBundle()) {
      // TrySetResult allows for a source that is already complete, as when a script calls
      // RunScript again without a new InitAsync.
      initTcs_->TrySetResult(true);
      return;
    }
  }
  Log::Error("本地");
  // Nothing is caught here: an error in the built-in bundle goes to the caller, and InitAsync logs
  // it and leaves its task pending.
  StartEngine(
      std::make_shared<Engine::DefaultScriptLoader>(Engine::Resources::root() / "Resources" / "typescript"),
      -1);
  EvaluateBundle();
  initTcs_->TrySetResult(true);
}

void InitManager::AsyncRunScript() {
  EnsureValues();
  StartEngine(
      std::make_shared<Engine::DefaultScriptLoader>(Engine::Application::dataPath() + "/TS/Resources"),
      DebuggerPort);
  Engine::Ref<InitManager> self(this);
  // Kept only to be compared with the current engine and never dereferenced, since a restart may
  // have disposed it by then.
  Engine::ScriptEngine* engine = jsEnv_.get();
  jsEnv_->StartDebuggerWait().OnConnected([self, engine] {
    // Evaluate outside the engine's tick, in this frame's main-thread phase.
    Engine::PostToMainThread([self, engine] {
      InitManager* boot = self.Get();
      // Between the connection and this call the component may be gone or a restart may have put
      // another engine in place; evaluating then would run the bundle in the wrong engine.
      if (boot == nullptr || !boot->alive() || boot->jsEnv_.get() != engine) return;
      // This runs long after InitAsync has returned, outside its try block, so errors need to be
      // caught here.
      try {
        boot->EvaluateBundle();
        boot->initTcs_->TrySetResult(true);
      } catch (const std::exception& e) {
        LogStartFailure(e);
      }
    });
  });
}

void InitManager::RegisterClasses(Engine::ScriptEngine& engine) {
  using Engine::Transform;
  using Engine::Vector3;
  using Text = std::string;
  using OptionalText = std::optional<std::string>;
  engine.DeclareShape<void(int)>();
  engine.DeclareShape<void(float)>();
  engine.DeclareShape<void(Text)>();
  engine.DeclareShape<void(Vector3)>();
  engine.DeclareShape<void(Text, int)>();
  engine.DeclareShape<void(Text, float)>();
  engine.DeclareShape<void(Text, Text)>();
  engine.DeclareShape<void(Engine::Collider*)>();
  engine.DeclareShape<void(Transform*, Vector3, float)>();
  engine.DeclareShape<void(Transform*, Vector3, Text, float)>();
  engine.DeclareShape<void(GameLogic::CircleParam)>();
  engine.DeclareShape<void(GameLogic::ProgressBarParam)>();
  engine.DeclareShape<Vector3()>();
  engine.DeclareShape<int(Text, int)>();
  engine.DeclareShape<int(Text, float)>();
  engine.DeclareShape<int(Text, Text)>();
  engine.DeclareShape<float(Text, int)>();
  engine.DeclareShape<float(Text, float)>();
  engine.DeclareShape<float(Text, Text)>();
  engine.DeclareShape<OptionalText(Text, int)>();
  engine.DeclareShape<OptionalText(Text, float)>();
  engine.DeclareShape<OptionalText(Text, Text)>();
  engine.DeclareShape<int(Text, Text, int)>();
  engine.DeclareShape<float(Text, Text, int)>();
}

// Static, so the hot update can call it with no boot in the scene. A registered property is set
// directly, which keeps a running boot's value in step with the stored one; otherwise a
// short-lived property writes the value under the same key.
void InitManager::SetIsRemoteScript() {
  if (auto global = Orvo::ObservableProperty<bool>::GetGlobal(kIsRemoteScript)) {
    global->Value(true);
    return;
  }
  Orvo::BoolPersistentProperty::Create(kIsRemoteScript, false, false)->Value(true);
}

void InitManager::SetMd5(const std::string& md5) {
  // A live boot's own property takes the new digest, because its next restart compares the bundle
  // with that value.
  if (InitManager* boot = instance_.Get(); boot != nullptr && boot->alive() && boot->jsMd5_) {
    boot->jsMd5_->Value(md5);
    return;
  }
  Orvo::StringPersistentProperty::Create(kJsMd5, std::string(), false)->Value(md5);
}

void InitManager::LogMultiThreadCallback(const std::string& message, const std::string& stackTrace,
                                         Engine::LogType type) {
  // Only errors and exceptions are reported. Lines that this class logs at Error level to mark
  // progress, such as the completion line, pass the filter too.
  if (type != Engine::LogType::Error && type != Engine::LogType::Exception) return;
  Engine::CrashReportingSdk::SetCustomKey(message, stackTrace);
  Engine::CrashReportingSdk::LogException(message + stackTrace);
}

void InitManager::SetLoadStartTime(int sceneId) {
  LogStartCode(tuner_.Start());
  Engine::LoadingTimeMetadata metadata;
  metadata.state = Engine::LoadingTimeMetadata::LoadingState::InterLevel;
  Engine::TunerAnnotation annotation;
  annotation.scene = sceneId;
  // The handle is kept for SetLoadEndTime, which does nothing when no recording has been started.
  result_ = tuner_.StartRecordingLoadingTime(metadata, annotation);
  tuner_.SubscribeUpload(LogUpload);
}

void InitManager::SetLoadEndTime() {
  if (result_) tuner_.StopRecordingLoadingTime(result_->value);
}

void InitManager::Update() {
  // The tick also drives the debugger wait, so the component must keep updating before any bundle
  // has been evaluated.
  if (jsEnv_) jsEnv_->Tick();
  if (JsUpdate) JsUpdate();
}

void InitManager::OnApplicationPause(bool paused) {
  if (paused) {
    if (JsOnApplicationPause) JsOnApplicationPause();
  } else {
    if (JsOnApplicationUnpause) JsOnApplicationUnpause();
  }
}

void InitManager::OnDestroy() {
  // The bundle's own handler runs while its engine still exists; after the dispose there would be
  // nothing left to run it.
  if (JsOnDestroy) JsOnDestroy();
  DisposeEngine();
  JsOnDestroy = nullptr;
  if (isRemoteScript_) Orvo::BoolPersistentProperty::Unregister(kIsRemoteScript, isRemoteScript_.get());
}

// Does nothing without an engine, so a first start, a failed bundle and the destruction can all
// call it.
void InitManager::DisposeEngine() {
  if (!jsEnv_) return;
  jsEnv_->Dispose();
  jsEnv_.reset();
}

void InitManager::ForgetScriptState() {
  // A bundle that failed must leave none of its functions behind in the host's slots.
  JsUpdate = nullptr;
  JsOnApplicationPause = nullptr;
  JsOnApplicationUnpause = nullptr;
  JsOnDestroy = nullptr;
  GameLogic::TSBridge::ClearSlots();
  OrvoAnalytics::LogEventActionP1 = nullptr;
  OrvoAnalytics::LogEventActionP2 = nullptr;
  OrvoAnalytics::LogEventActionP3 = nullptr;
}

void InitManager::ResetStatics() {
  instance_ = nullptr;
  jsFilePath.clear();
  // Only an id from 0 up names an installed hook; -1 and the reserved -2 have nothing to remove.
  int id = logHookId.exchange(-1);
  if (id >= 0) Log::RemoveHook(id);
}

}  // namespace Template

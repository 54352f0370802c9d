// Template::InitManager: the boot component and host of the script engine. When created it
// warms up the asset system, keeps itself across scene loads, starts the SDKs in order, creates
// the script engine over the built-in or the hot-updated bundle and evaluates "require('bundle')".
// It then forwards the frame tick, pause and resume and its destruction to four script slots,
// and offers scripts the readiness flag of app analytics, the hot-update switches and load-time
// telemetry.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/persistent_properties.h"
#include "host/javascript_loader.h"
#include "platform/engine/component.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/task.h"
#include "platform/script/script_engine.h"
#include "platform/sdk/performance_tuner.h"

namespace Template {

class InitManager : public Engine::Component {
 public:
  using JsAction = std::function<void()>;

  InitManager();
  ~InitManager() override;

  // The cached instance; while absent each call searches the scenes and logs (info) when none
  // is there.
  static InitManager* Instance();

  bool DebugScript = false;
  int DebuggerPort = 8080;
  // persistent-data path + "/typescript/bundle.js", set when the engine is created.
  static inline std::string jsFilePath;

  JsAction JsUpdate;
  JsAction JsOnApplicationPause;
  JsAction JsOnApplicationUnpause;
  JsAction JsOnDestroy;

  // App analytics is ready (set once by the dependency check, on its worker thread).
  bool FAInit() const;

  // Steps 3 to 6 of the start: survive scene loads, running in background off, SDKs, engine.
  // Returns the task that completes once the bundle is evaluated.
  Engine::Task<bool> InitAsync();
  void RunScript();
  // Debug form: scripts from <data path>/TS/Resources, evaluated once a debugger attached.
  void AsyncRunScript();
  // Declares the delegate shapes that scripts may hand to the host, in order.
  virtual void RegisterClasses(Engine::ScriptEngine& engine);

  // The hot update's switches: run the hot-updated bundle from the next start, and its digest.
  static void SetIsRemoteScript();
  static void SetMd5(const std::string& md5);
  // The log hook: error and exception lines go to crash reporting, every other kind is ignored.
  static void LogMultiThreadCallback(const std::string& message, const std::string& stackTrace,
                                     Engine::LogType type);

  void SetLoadStartTime(int sceneId);
  void SetLoadEndTime();

  // Host-internal steps.
  Engine::Task<bool> InitAddressble();
  void InitSDK();
  void StartPerformance();
  void InitJsEnv();

  // What the boot holds, for the host and tests.
  Engine::ScriptEngine* jsEnv() const { return jsEnv_.get(); }
  const std::shared_ptr<JavaScriptLoader>& loader() const { return loader_; }
  const std::string& scriptRemoteRoot() const { return scriptRemoteRoot_; }
  // The task of the running start (invalid before InitAsync).
  Engine::Task<bool> startTask() const;
  // True once a start ended in an error without a bundle (the built-in fallback included),
  // until the next start; the runner then fails the run.
  static bool StartFailed() { return startFailed_; }

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  // Forgets the cached instance, the log hook and jsFilePath; for tests.
  static void ResetStatics();

 private:
  void EnsureValues();
  void StartEngine(std::shared_ptr<Engine::ScriptLoader> loader, int debuggerPort);
  void EvaluateBundle();
  bool TryRemoteBundle();
  void ForgetScriptState();
  void DisposeEngine();

  static inline Engine::Ref<InitManager> instance_;
  static inline bool startFailed_ = false;

  std::optional<Engine::TaskCompletionSource<bool>> initTcs_;
  std::shared_ptr<JavaScriptLoader> loader_;
  std::unique_ptr<Engine::ScriptEngine> jsEnv_;
  std::string scriptRemoteRoot_;
  std::shared_ptr<Orvo::BoolPersistentProperty> isRemoteScript_;
  std::shared_ptr<Orvo::StringPersistentProperty> jsMd5_;
  Engine::PerformanceTuner tuner_;
  std::optional<Engine::TunerResult<uint64_t>> result_;
};

}  // namespace Template

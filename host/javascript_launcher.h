// Template::JavaScriptLauncher: a simple host component that starts a script engine over a
// loader rooted in the streaming-assets folder, evaluates an entry module that returns a main
// function, and forwards the frame callbacks and its destruction to script slots. Nothing in
// the host starts it; a scene or a derived component calls StartJavaScript.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/javascript_loader.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/script/script_engine.h"

namespace Template {

class JavaScriptLauncher : public Engine::Component {
 public:
  // The shape of the entry module's main function.
  using JavaScriptMain = std::function<void(JavaScriptLauncher*)>;

  JavaScriptLauncher();
  ~JavaScriptLauncher() override;

  // The launcher that started a script engine; none once that one is destroyed.
  static JavaScriptLauncher* inst() { return inst_.Get(); }
  const std::shared_ptr<JavaScriptLoader>& loader() const { return loader_; }
  Engine::ScriptEngine* env() const { return env_.get(); }

  bool WaitForDebugger = false;
  int DebuggerPort = 5556;
  std::string DebuggerRoot;

  std::function<void(float)> JS_update;
  std::function<void(float)> JS_fixedUpdate;
  std::function<void(float)> JS_lateUpdate;
  std::function<void()> JS_finalize;

  // Raises InvalidOperationError "无法启动 JavaScript 虚拟机" while a started launcher lives.
  virtual void StartJavaScript();
  virtual void RegisterClasses(Engine::ScriptEngine& engine);

  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Forgets the started launcher; for tests.
  static void ResetStatics() { inst_ = nullptr; }

 private:
  static inline Engine::Ref<JavaScriptLauncher> inst_;
  std::shared_ptr<JavaScriptLoader> loader_;
  std::unique_ptr<Engine::ScriptEngine> env_;
};

}  // namespace Template

/*
 * Hosts a script engine on a component that survives scene loads. StartJavaScript builds loader
 * and engine, evaluates the entry module and hands the component to its exported main function, so
 * scripts can fill the JS_ slots. From then on the frame callbacks tick the engine and call
 * whichever slots are set.
 */
#include "host/javascript_launcher.h"

#include "platform/engine/application.h"
#include "platform/engine/errors.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

namespace Template {

JavaScriptLauncher::JavaScriptLauncher()
    : DebuggerRoot(Engine::Application::streamingAssetsPath() + "/scripts") {}

JavaScriptLauncher::~JavaScriptLauncher() = default;

void JavaScriptLauncher::StartJavaScript() {
  Engine::DontDestroyOnLoad(gameObject());
  // Refuses a second start while a launcher is alive; a destroyed one may be replaced.
  if (JavaScriptLauncher* running = inst_.Get(); running != nullptr && running->alive()) {
    throw Engine::InvalidOperationError("无法启动 JavaScript 虚拟机");
  }
  inst_ = this;
  loader_ = std::make_shared<JavaScriptLoader>(DebuggerRoot);
  Engine::ScriptEngineOptions options;
  options.debuggerPort = DebuggerPort;
  options.realtime = [] { return Engine::Time::realtimeSinceStartupAsDouble(); };
  env_ = std::make_unique<Engine::ScriptEngine>(loader_, options);
  RegisterClasses(*env_);
  // Comes before the first evaluation so that a debugger can follow the entry module from its
  // beginning.
  if (WaitForDebugger) env_->WaitForDebugger();
  Engine::ScriptValue main =
      env_->Eval("require('Initmanager.js');", loader_->GetScriptDebugPath("anonymous.js"));
  if (!main.IsFunction()) {
    throw Engine::InvalidOperationError("The entry module Initmanager.js must export its main function");
  }
  main.Call<void>(this);
}

void JavaScriptLauncher::RegisterClasses(Engine::ScriptEngine& engine) {
  engine.DeclareShape<void(int)>();
  engine.DeclareShape<void(float)>();
  engine.DeclareShape<void(std::string)>();
  engine.DeclareShape<void(std::string, std::string)>();
}

void JavaScriptLauncher::Update() {
  if (env_) env_->Tick();
  if (JS_update) JS_update(Engine::Time::unscaledDeltaTime());
}

void JavaScriptLauncher::FixedUpdate() {
  if (!JS_fixedUpdate) return;
  // The real time one fixed step stands for: the step divided by the time scale.
  float scale = Engine::Time::timeScale();
  float step = Engine::Time::fixedDeltaTime();
  // A step of 0.02 at scale 0.5 gives 0.04; at scale 0 the plain step avoids dividing by zero.
  JS_fixedUpdate(scale > 0.0f ? step / scale : step);
}

void JavaScriptLauncher::LateUpdate() {
  if (JS_lateUpdate) JS_lateUpdate(Engine::Time::unscaledDeltaTime());
}

// Runs while env_ still exists, since the slot is a script function.
void JavaScriptLauncher::OnDestroy() {
  if (JS_finalize) JS_finalize();
}

}  // namespace Template

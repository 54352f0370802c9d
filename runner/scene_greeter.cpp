/*
 * Logs a message at start, then adds up frame times until a set limit and asks the application to
 * quit with the given code.
 */
#include "runner/scene_greeter.h"

#include "platform/engine/application.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace Runner {

void SceneGreeter::Start() {
  Engine::Log::Info(message);
}

void SceneGreeter::Update() {
  // A limit of 0 quits on the first Update; quitSent_ keeps later frames from asking again.
  if (quitAfterSeconds < 0.0f || quitSent_) return;
  elapsed_ += Engine::Time::deltaTime();
  if (elapsed_ >= quitAfterSeconds) {
    quitSent_ = true;
    Engine::Application::Quit(quitCode);
  }
}

void RegisterRunner(Engine::ComponentRegistry& registry) {
  registry.Register<SceneGreeter>("Runner.SceneGreeter")
      .Field("message", &SceneGreeter::message)
      .Field("quitAfterSeconds", &SceneGreeter::quitAfterSeconds)
      .Field("quitCode", &SceneGreeter::quitCode);
}

}  // namespace Runner

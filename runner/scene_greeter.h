// Runner::SceneGreeter: a small component of the sample scene that shows the runner is alive:
// it logs its message once when it starts and can end the run after some game seconds.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"

namespace Runner {

class SceneGreeter : public Engine::Component {
 public:
  void Start() override;
  void Update() override;

  std::string message = "Scene started";
  // Ends the run with quitCode after this many game seconds; negative never.
  float quitAfterSeconds = -1.0f;
  int quitCode = 0;

 private:
  float elapsed_ = 0.0f;
  bool quitSent_ = false;
};

// Registers "Runner.SceneGreeter".
void RegisterRunner(Engine::ComponentRegistry& registry);

}  // namespace Runner

// Runner::SamplePanelLog: sample-game content that the settings panel's template binds its
// events to: it logs the long-press button's clicks (numbered) and the panel's shown and hidden
// ends, so a run shows what the panel did. It sits on the panel's root. Not part of the host.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"

namespace Runner {

class SamplePanelLog : public Engine::Component {
 public:
  // Clicks counted so far; the log line numbers them.
  int clicks = 0;

  void Click();
  void Shown();
  void Hidden();
};

// Registers "Runner.SamplePanelLog" with its methods Click, Shown and Hidden.
void RegisterSamplePanelLog(Engine::ComponentRegistry& registry);

}  // namespace Runner
